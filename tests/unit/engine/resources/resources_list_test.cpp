// Listing a folder of the built-in resources: stable order, resource paths, safe names only.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace {
namespace fs = std::filesystem;
using engine::Resources;
using Paths = std::vector<std::string>;

class ResourcesList : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "resources-list-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_oldRoot = Resources::root();
        Resources::setRoot(m_root.string());
    }
    void TearDown() override {
        Resources::setRoot(m_oldRoot);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void Write(const std::string& rel, const std::string& text = "{}") {
        fs::create_directories((m_root / rel).parent_path());
        std::ofstream(m_root / rel) << text;
    }
    fs::path m_root;
    std::string m_oldRoot;
};

TEST_F(ResourcesList, GivesTheLoadablePathsOfOneFolderInByteOrder) {
    // Written out of order, with names that sort differently by locale or case.
    for (const char* f :
         {"Skin/Snack1.json", "Skin/Child10.json", "Skin/Child2.json", "Skin/child0.json", "Skin/Child1.json"})
        Write(f);
    Write("Skin/notes.txt");         // another kind of file
    Write("Skin/.Child3.json.swp");  // an editor's hidden file
    Write("Skin/.hidden.json");
    Write("Skin/Old/Child4.json");  // a subfolder is not walked
    Write("Skin/.json");            // nothing but the suffix
    EXPECT_EQ(Resources::list("Skin"),
              (Paths{"Skin/Child1", "Skin/Child10", "Skin/Child2", "Skin/Snack1", "Skin/child0"}));
    // Every path listed loads as it is.
    for (const std::string& p : Resources::list("Skin")) EXPECT_TRUE(Resources::loadText(p).has_value()) << p;
    EXPECT_EQ(Resources::list("Skin/Old"), (Paths{"Skin/Old/Child4"}));
    EXPECT_EQ(Resources::list("Skin", ".txt"), (Paths{"Skin/notes"}));
}

TEST_F(ResourcesList, AnUnsafeOrMissingFolderListsNothing) {
    Write("Skin/Child0.json");
    Write("Outside.json");
    for (const char* folder :
         {"", "..", "Skin/..", "../Skin", "/etc", "Skin/", "Skin//", "Skin\\Old", "./Skin", "Nope"})
        EXPECT_TRUE(Resources::list(folder).empty()) << "'" << folder << "'";
    // A folder that is a file is no folder.
    EXPECT_TRUE(Resources::list("Outside.json").empty());
}
}  // namespace
