#include "support/GameFixture.h"

#include <unistd.h>

#include "app/GameRegistry.h"
#include "app/GameRun.h"
#include "core/LevelRules.h"
#include "core/RunState.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "match/BundleManager.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

void GameFixture::SetUp() {
    ResetGameState();
    engine::log::setQuiet(true);
    m_dir = testsupport::TestTempDir("sh-test");
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_store = std::make_unique<engine::PrefStore>();
    m_store->open((m_dir / "prefs.db").string());
    engine::installPrefs(m_store.get());
    engine::Resources::setRoot(SH_SOURCE_DIR "/content/resources");
    NewRun();
    // The build makes the clips into its own Resources/, not into the source tree: short silent
    // stand-ins, so that the game's sounds play (and are logged) as they do in the binary.
    for (const char* clip :
         {"eat1", "eat2", "music", "music_play", "tap", "flip", "pickup", "coin", "win", "lose", "alarm", "tick"}) {
        std::string why;
        engine::AudioClips::get().add(
            engine::AudioClip::fromBytes(std::string("Audios/") + clip, testwav::Make(22050, 1, 16, 0.05), why));
    }
    auto& registry = engine::ComponentRegistry::get();
    RegisterGameComponents(registry);
    engine::NavWorld::get().setSynchronous(true);
    if (!registry.has("TestChild")) {
        registry.add<TestChild>("TestChild");
        registry.add<TestSnake>("TestSnake");
    }
}

LevelRules BuiltLevelRules() {
    // The table the baker wrote from the level sources: tests see the levels' real rules.
    auto text = engine::readFileText(SH_BIN_DIR "/Resources/LevelRules.json");
    if (!text) {
        ADD_FAILURE() << "no baked LevelRules.json in " SH_BIN_DIR "/Resources";
        return {};
    }
    std::string why;
    auto rules = LevelRules::FromJson(engine::Json::parse(*text), why);
    if (!rules) {
        ADD_FAILURE() << why;
        return {};
    }
    return std::move(*rules);
}

void InstallBuiltLevelRules(RunContext& run) { run.rules = BuiltLevelRules(); }

void GameFixture::NewRun() {
    RunState::NewRun();
    m_run = std::make_unique<RunContext>();
    WireGame(*m_run);
    InstallBuiltLevelRules(*m_run);
    // The read-only data folder is the test's own (the run's state, so set again for each new
    // run): the working folder may be one that holds the real content (build/bin), whose
    // debug-mode file would decide the run.
    BundleManager::SetStreamingAssetPath(m_dir.string());
    BundleManager::SetPersistentPath(m_dir.string());
}

void GameFixture::TearDown() {
    ResetGameState();
    m_run.reset();
    m_store.reset();
    engine::log::setQuiet(false);
    std::filesystem::remove_all(m_dir);
}

void GameFixture::LoadScene(const std::string& name, const engine::Json& objects) {
    engine::Json doc{{"name", name}, {"objects", objects}};
    std::string bad = engine::SceneManager::get().loadSceneNow(name, doc);
    // ASSERT leaves only LoadScene, so the calling test goes on after a failed load.
    ASSERT_EQ(bad, "");
}

void GameFixture::LoadMatch(const std::string& name, const std::vector<std::string>& characters) {
    engine::Json objects = engine::Json::array();
    objects.push_back({{"id", 1}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    int id = 2;
    int n = 0;
    for (const std::string& c : characters) {
        bool snake = c.find("snake") != std::string::npos;
        bool player = c.rfind("player-", 0) == 0;
        engine::Json comp{{"type", snake ? "TestSnake" : "TestChild"}};
        if (player) comp["fields"] = {{"IsLocalPlayer", true}};
        // The name takes n before the increment and the position after it: "player-child", "snake"
        // gives Child0 (id 2) at x = 1 and Snake1 (id 3) at x = 2.
        objects.push_back({{"id", id++},
                           {"name", (snake ? "Snake" : "Child") + std::to_string(n++)},
                           {"position", {static_cast<float>(n), 0, 0}},
                           {"components", engine::Json::array({comp})}});
    }
    LoadScene(name, objects);
}

void GameFixture::RunFrames(int n) {
    for (int i = 0; i < n; ++i) m_app.runFrame(1.0f / 60.0f);
}
