// A scene load by bundle and name reads that bundle's entry, looked up once: another loaded
// bundle holding a scene of the same name is not where it comes from, and a scene the bundle
// lacks fails at once, naming the bundle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/BundleFile.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "match/AssetBundleInfos.h"
#include "match/BundleManager.h"
#include "support/GameFixture.h"

namespace {

class BundleManagerTest : public GameFixture {
protected:
    /// A loaded bundle `name` whose one scene "level3" holds one object called `object`.
    static void AddBundle(const std::string& name, const std::string& object) {
        const std::string text = engine::Json{{"name", "level3"}, {"objects", {{{"id", 1}, {"name", object}}}}}.dump();
        std::vector<engine::BundleEntry> entries{{"level3", {text.begin(), text.end()}}};
        auto bundle = std::make_shared<AssetBundle>(AssetBundle{name, engine::Bundle(std::move(entries))});
        BundleManager::AddBundle(name, std::make_shared<AssetBundleInfos>(bundle));
    }
};

}  // namespace

TEST_F(BundleManagerTest, ASceneComesFromTheBundleItWasAskedFrom) {
    AddBundle("a.scene", "FromA");  // first in the table
    AddBundle("level.scene", "FromLevel");
    engine::AsyncOp op = BundleManager::LoadScene("level.scene", "level3");
    RunFrames(1);
    ASSERT_TRUE(op.ok()) << op.error();
    auto& scenes = engine::SceneManager::get();
    EXPECT_NE(scenes.findByName("FromLevel"), nullptr);
    EXPECT_EQ(scenes.findByName("FromA"), nullptr);
}

TEST_F(BundleManagerTest, ASceneTheBundleLacksFailsAtOnceNamingTheBundle) {
    AddBundle("level.scene", "FromLevel");
    engine::AsyncOp op = BundleManager::LoadScene("level.scene", "level4");
    ASSERT_TRUE(op.isDone());
    EXPECT_EQ(op.error(), "scene level4 is not in bundle level.scene");
    EXPECT_FALSE(engine::SceneManager::get().hasPendingLoad());
}
