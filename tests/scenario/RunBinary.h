#pragma once
// Runs the real binary as testers do and reads its JSON Lines event log.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Json.h"

namespace scenario {

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
    // Lines that do not open with a brace are passed over, so plain text may share stdout with the
    // log. Each call parses everything again.
    std::vector<engine::Json> events() const {
        std::vector<engine::Json> v;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') v.push_back(engine::Json::parse(line));
        return v;
    }
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

/// Runs `snakehide ARGS` through the shell; `prefix` comes first (limits, a timeout, "cd DIR &&");
/// `binary` is another copy of the game to run (beside resources of its own).
inline RunResult Exec(const std::string& args, const std::string& prefix = "",
                      const std::string& binary = std::string(SH_BIN_DIR) + "/snakehide") {
    static int n = 0;
    std::filesystem::path errFile = std::filesystem::temp_directory_path() /
                                    ("sh-scn-err-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::string cmd = prefix + Quote(binary) + " " + args + " 2>" + Quote(errFile.string());
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), got);
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return r;
}

}  // namespace scenario
