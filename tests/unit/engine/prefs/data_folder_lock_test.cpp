/*
 * Checks that one data folder has one lock holder at a time, working on real folders, files and
 * links on disk. A test gets a fresh temporary folder from the fixture, makes lock objects with
 * MakeDataFolderLock and compares the status that acquire returns. The rivals are separate lock
 * objects inside one process, so a held folder must refuse a second object of the same process
 * too. Destroying a lock object is what frees its folder.
 */
#include "engine/prefs/DataFolderLock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "folder-lock-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in this same string, so m_dir may be taken
        // from it only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeUntilItGoes) {
    const std::string data = (m_dir / "new" / "data").string();
    std::string why;
    auto first = engine::MakeDataFolderLock();
    ASSERT_EQ(first->acquire(data, why), DataFolderLock::Status::Held) << why;
    EXPECT_TRUE(fs::is_directory(data)) << "a missing folder is made";
    EXPECT_TRUE(fs::is_empty(data)) << "the lock makes nothing inside it";

    auto second = engine::MakeDataFolderLock();
    EXPECT_EQ(second->acquire(data, why), DataFolderLock::Status::Busy);
    EXPECT_NE(why.find("another game"), std::string::npos) << why;
    auto elsewhere = engine::MakeDataFolderLock();
    EXPECT_EQ(elsewhere->acquire((m_dir / "other").string(), why), DataFolderLock::Status::Held);

    // Destroying the holder is the release. The object that was refused before tries again, so a
    // Busy answer must not leave it unusable.
    first.reset();
    EXPECT_EQ(second->acquire(data, why), DataFolderLock::Status::Held) << why;
}

// A store that is a link into another data folder is that folder's store as well.
TEST_F(DataFolderLockTest, AStoreLinkedFromAnotherFolderIsLockedWhereItLies) {
    const fs::path a = m_dir / "a", b = m_dir / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    { std::ofstream(a / "prefs.db") << ""; }
    fs::create_symlink(a / "prefs.db", b / "prefs.db");
    std::string why;
    auto inA = engine::MakeDataFolderLock();
    ASSERT_EQ(inA->acquire(a.string(), why), DataFolderLock::Status::Held) << why;
    auto inB = engine::MakeDataFolderLock();
    // The two folders differ, yet b/prefs.db leads to a/prefs.db, so comparing folder paths would
    // miss the clash.
    EXPECT_EQ(inB->acquire(b.string(), why), DataFolderLock::Status::Busy);
    inA.reset();
    ASSERT_EQ(inB->acquire(b.string(), why), DataFolderLock::Status::Held) << why;
    EXPECT_EQ(engine::MakeDataFolderLock()->acquire(a.string(), why), DataFolderLock::Status::Busy)
        << "B's game holds A's store";
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeIsUnavailable) {
    const fs::path file = m_dir / "a-file";
    { std::ofstream(file) << "not a folder"; }
    std::string why;
    auto lock = engine::MakeDataFolderLock();
    // A folder cannot be made below a regular file whatever rights the user has, so the failure
    // does not depend on who runs the test.
    EXPECT_EQ(lock->acquire((file / "data").string(), why), DataFolderLock::Status::Unavailable);
    EXPECT_FALSE(why.empty());
}

}  // namespace
