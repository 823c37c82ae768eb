/*
 * Builds a bundle of small scenes in memory and registers it under the level bundle's name, so
 * that scene loads find fixture levels. Set-up lays this over the basic game fixture, and the
 * counters read back what the game wrote to the in-memory event log.
 */
#include "support/PanelFlowFixture.h"

#include "engine/resources/Json.h"

void PanelFlowFixture::SetUp() {
    // The base set-up comes first: it resets the game's state and makes the run that the bundle,
    // kits and catalogue are then added to.
    GameFixture::SetUp();
    engine::EventLog::get().keepInMemory(true);
    MakeBundle();
    // The launch scene starts the advertising kit: rewarded videos play 2 s and pay.
    engine::Kits::get().ads().initialize();
    // The catalogue exists from the start, as in the game, and has scanned what is owned.
    SkinManager::Instance();
    RunFrames(1);
}

void PanelFlowFixture::MakeBundle() {
    // With level1 to level37 this makes 39 scenes; a level outside these names has no entry.
    std::vector<std::string> names{"level-10", "GetNewSkin"};
    for (int n = 1; n <= 37; ++n) names.push_back("level" + std::to_string(n));
    std::vector<engine::BundleEntry> entries;
    for (const std::string& name : names) {
        const std::string text = SceneFor(name).dump();
        entries.push_back({name, {text.begin(), text.end()}});
    }
    auto bundle = std::make_shared<AssetBundle>(AssetBundle{"level.scene", engine::Bundle(std::move(entries))});
    BundleManager::AddBundle("level.scene", std::make_shared<AssetBundleInfos>(bundle));
}

void PanelFlowFixture::PlayerSnake(bool snake) {
    m_playerSnake = snake;
    // The scenes are stored as finished text, so changing the flag alone would leave the old side
    // in them.
    MakeBundle();
}

engine::Json PanelFlowFixture::SceneFor(std::string_view name) {
    engine::Json objects = engine::Json::array();
    objects.push_back({{"id", 1}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    // The showroom gets no characters, only the controller.
    if (name != "GetNewSkin") {
        engine::Json player{{"type", m_playerSnake ? "TestSnake" : "TestChild"}, {"fields", {{"IsLocalPlayer", true}}}};
        engine::Json other{{"type", m_playerSnake ? "TestChild" : "TestSnake"}};
        objects.push_back({{"id", 2}, {"name", "Player"}, {"position", {1, 0, 0}}, {"components", {player}}});
        objects.push_back({{"id", 3}, {"name", "Other"}, {"position", {2, 0, 0}}, {"components", {other}}});
    }
    return engine::Json{{"name", std::string(name)}, {"objects", objects}};
}

int PanelFlowFixture::LevelEvents(const std::string& kind) {
    int n = 0;
    // The default "" lets records without an event name pass uncounted.
    for (const auto& r : engine::EventLog::get().records())
        if (r["type"] == "analytics" && r.value("event", "") == kind) ++n;
    return n;
}

int PanelFlowFixture::BusEvents(const std::string& name) {
    int n = 0;
    for (const auto& r : engine::EventLog::get().records())
        if (r["type"] == "bus" && r.value("name", "") == name) ++n;
    return n;
}
