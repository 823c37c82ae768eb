// Every file the game reads: regular files within their kind's size, and one line for the rest.
#include "engine/resources/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Both parts show up in the results: 16 is the largest size accepted, in bytes, and "test file"
// opens every error text.
constexpr engine::FileKind kSmall{"test file", 16};

class BoundedFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-bounded");
        // Clears what an earlier run may have left, since create_symlink and mkfifo fail when the
        // name is already taken.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(BoundedFile, ReadsRegularFilesWithinTheLimitAndRefusesTheRest) {
    // The unnamed stream closes at the end of its statement, so the bytes are in the file before
    // anything reads it.
    std::ofstream(m_dir / "ok") << "0123456789abcdef";  // exactly the limit
    std::ofstream(m_dir / "empty");
    std::ofstream(m_dir / "big") << "0123456789abcdefg";
    fs::create_directory(m_dir / "folder");
    fs::create_symlink(m_dir / "ok", m_dir / "link");
    fs::create_symlink("/dev/zero", m_dir / "zero");
    // No one opens the other end, so an ordinary blocking open for reading would wait here
    // forever.
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        fs::path path;
        const char* bytes;   // nullptr: refused
        const char* reason;  // the start of the reason
        // True for a name that does not exist; a path that runs through a file fails differently
        // ("Not a directory") and stays false.
        bool missing;
    };
    const Case cases[] = {
        {"at the limit", m_dir / "ok", "0123456789abcdef", "", false},
        {"empty", m_dir / "empty", "", "", false},
        {"a link to a file", m_dir / "link", "0123456789abcdef", "", false},
        {"one byte over", m_dir / "big", nullptr, "17 bytes, more than the 16 bytes allowed", false},
        {"a folder", m_dir / "folder", nullptr, "is a folder, not a file", false},
        {"a device", "/dev/zero", nullptr, "is not a regular file", false},
        {"a link to a device", m_dir / "zero", nullptr, "is not a regular file", false},
        {"a pipe nobody writes to", m_dir / "fifo", nullptr, "is not a regular file", false},
        {"missing", m_dir / "none", nullptr, "cannot be read (No such file or directory)", true},
        {"under a file", m_dir / "ok" / "x", nullptr, "cannot be read (Not a directory)", false},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        engine::FileRead r = engine::readBoundedFile(c.path.string(), kSmall);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name << ": never waits";
        EXPECT_EQ(r.missing, c.missing) << c.name;
        if (c.bytes) {
            // Stops the test on a refusal, because the next line dereferences bytes.
            ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
            EXPECT_EQ(*r.bytes, c.bytes) << c.name;
            EXPECT_EQ(r.error, "") << c.name;
            continue;
        }
        EXPECT_FALSE(r.ok()) << c.name;
        // rfind from position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(r.reason.rfind(c.reason, 0), 0u) << c.name << ": " << r.reason;
        // The full error is the kind's name, the path as it was given, then the reason.
        EXPECT_EQ(r.error, "test file " + c.path.string() + ": " + r.reason) << c.name;
    }
}

}  // namespace
