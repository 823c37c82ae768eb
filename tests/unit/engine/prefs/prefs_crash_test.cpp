// Kills a process in the middle of a burst of writes and checks that every write it had
// reported as done is in the store afterwards, and that the store still opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

fs::path writerPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "pref_burst_writer";
}

struct Writer {
    pid_t pid = -1;
    int out = -1;
};

Writer startWriter(const fs::path& store) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::string exe = writerPath().string();
    std::string arg = store.string();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(exe.c_str(), exe.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

struct KillPoint {
    const char* name;
    int afterPrinted;  // SIGKILL once this many indices were printed
};

class PrefsCrashTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(PrefsCrashTest, EveryReportedWriteSurvivesSigkill) {
    ASSERT_TRUE(fs::exists(writerPath())) << writerPath() << " is built with the unit tests";
    std::string pattern = (fs::temp_directory_path() / "prefs-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    fs::path store = dir / "data" / "prefs.db";

    Writer w = startWriter(store);
    ASSERT_GT(w.pid, 0);
    // Lines are parsed as they come; only whole lines count as reported.
    int printed = 0;
    long last = -1;
    bool sequenceOk = true;
    std::string partial;
    auto consume = [&](const char* data, size_t n) {
        partial.append(data, n);
        size_t nl;
        while ((nl = partial.find('\n')) != std::string::npos) {
            long index = std::stol(partial.substr(0, nl));
            partial.erase(0, nl + 1);
            sequenceOk = sequenceOk && index == last + 1;
            last = index;
            ++printed;
        }
    };
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (printed < GetParam().afterPrinted && std::chrono::steady_clock::now() < deadline) {
        pollfd p{w.out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(w.out, buf, sizeof buf);
        if (n <= 0) break;  // the writer ended on its own
        consume(buf, static_cast<size_t>(n));
    }
    kill(w.pid, SIGKILL);
    int status = 0;
    waitpid(w.pid, &status, 0);
    // What was printed before the kill but not read yet counts as reported too.
    for (ssize_t n; (n = read(w.out, buf, sizeof buf)) > 0;) consume(buf, static_cast<size_t>(n));
    close(w.out);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended before the kill, status " << status;
    EXPECT_TRUE(sequenceOk);
    ASSERT_GE(printed, GetParam().afterPrinted) << "the writer reported too few writes in time";

    engine::log::setQuiet(true);
    engine::PrefStore check;
    bool opened = check.open(store.string());
    engine::log::setQuiet(false);
    ASSERT_TRUE(opened) << check.lastError();
    int missing = 0;
    for (long i = 0; i <= last; ++i) {
        if (check.getInt("k" + std::to_string(i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported writes";
    // At most the write in flight at the kill may have landed beyond the last one reported.
    EXPECT_LE(check.size(), static_cast<size_t>(last + 2));
    check.close();
    fs::remove_all(dir);
}

const KillPoint kKillPoints[] = {
    {"FirstWrite", 1}, {"After5", 5}, {"After50", 50}, {"After300", 300}, {"After2000", 2000}};

INSTANTIATE_TEST_SUITE_P(KillPoints, PrefsCrashTest, ::testing::ValuesIn(kKillPoints),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
