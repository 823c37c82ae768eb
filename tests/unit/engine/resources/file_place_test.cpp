// Where a path leads, as the checks that keep outputs off inputs see it: through symbolic links,
// through hard links made from outside a folder, and to files not made yet.
#include "engine/resources/FilePlace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Every test starts with its own tree: content, holding top.json and deep/level.scene, and an
// empty out beside it for the links and copies.
class FilePlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-place");
        // Names left by a run that never reached TearDown would make the links below throw, since
        // creating one fails when its name is taken.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "content" / "deep");
        fs::create_directories(m_dir / "out");
        std::ofstream(m_dir / "content" / "deep" / "level.scene") << "scene";
        std::ofstream(m_dir / "content" / "top.json") << "{}";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

// SetUp runs once for the whole table, so the cases share one tree and each has to make a name of
// its own in out.
TEST_F(FilePlaceTest, AnOutputLandsInAFolderThroughAnyNameOfItsFiles) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;  // the output's path
        bool lands;
    };
    const Case cases[] = {
        {"a file inside", [](const fs::path& d) { return d / "content" / "deep" / "level.scene"; }, true},
        {"a file not made yet inside", [](const fs::path& d) { return d / "content" / "deep" / "new.log"; }, true},
        {"the folder itself", [](const fs::path& d) { return d / "content" / "." / "deep" / ".."; }, true},
        {"a symbolic link to a file inside",
         [](const fs::path& d) {
             fs::create_symlink(d / "content" / "top.json", d / "out" / "link.log");
             return d / "out" / "link.log";
         },
         true},
        {"a symbolic link to a file not made yet inside",
         [](const fs::path& d) {
             // new.png does not exist, so asking whether the link's target exists gives no; yet
             // writing through the link would create the file in content/deep.
             fs::create_symlink(d / "content" / "deep" / "new.png", d / "out" / "dangling.png");
             return d / "out" / "dangling.png";
         },
         true},
        {"a hard link to a file deep inside",
         [](const fs::path& d) {
             // A hard link has no target to follow: hard.log is the same file as level.scene, but
             // nothing in its path leads to content.
             fs::create_hard_link(d / "content" / "deep" / "level.scene", d / "out" / "hard.log");
             return d / "out" / "hard.log";
         },
         true},
        {"a hard link to a file outside",
         [](const fs::path& d) {
             // own.log ends up with two names, both in out, so a link count above one does not by
             // itself mean the folder is reached.
             std::ofstream(d / "out" / "own.log") << "mine";
             fs::create_hard_link(d / "out" / "own.log", d / "out" / "own2.log");
             return d / "out" / "own2.log";
         },
         false},
        {"a file beside the folder", [](const fs::path& d) { return d / "content-other.log"; }, false},
        {"a copy of a file inside",
         [](const fs::path& d) {
             fs::copy_file(d / "content" / "top.json", d / "out" / "copy.json");
             return d / "out" / "copy.json";
         },
         false},
    };
    for (const Case& c : cases) {
        const fs::path output = c.make(m_dir);
        // content-other.log starts with the same characters as the folder's path, so comparing the
        // two as plain text would wrongly give true.
        EXPECT_EQ(engine::LandsInFolder(output.string(), (m_dir / "content").string()), c.lands) << c.name;
    }
}

}  // namespace
