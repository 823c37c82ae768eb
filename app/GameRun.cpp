#include "app/GameRun.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/Autoplay.h"
#include "app/Taps.h"
#include "characters/BaseAI.h"
#include "characters/FurnitureTag.h"
#include "core/Messenger.h"
#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "match/BundleManager.h"
#include "match/GameManager.h"
#include "match/GameRegistry.h"
#include "match/LevelScenes.h"
#include "match/LevelStart.h"
#include "presentation/FllowObject.h"
#include "services/AdsManager.h"
#include "ui/GamePanel.h"
#include "ui/SetLocalPlayer.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
// A run with no length of its own stops after this much play, so nothing hangs a test.
constexpr uint64_t kMaxFrames = 60ull * 60 * 20;
// A run through levels allows this much play for each advance before it gives up.
constexpr uint64_t kMaxFramesPerLevel = 60ull * 60 * 5;

bool IsResultPanel(std::string_view type) { return type == UIPanelType::WinPanel || type == UIPanelType::LosePanel; }
bool IsShowroomPanel(std::string_view type) {
    return type == UIPanelType::GetNewSkinPanel || type == UIPanelType::GetNewPropPanel;
}
}  // namespace

std::string ProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

void ResetGameState() {
    engine::Application::resetEngineState();
    Messenger::ClearAllDelegate();
    UIPanelManager::ResetForTests();
    LevelScenes::ResetForTests();
    BundleManager::ResetForTests();
    GameManager::ResetStaticsForTests();
    AdsManager::ResetForTests();
    _LevelStart::launchFailed = false;
    FurnitureTag::ResetForTests();
    FllowObject::ResetForTests();
    GamePanel::ResetForTests();
    BaseAI::DrivePlayer = false;
    SetLocalPlayer::PreferredSide = ChildOrSnack::None;
    engine::Kits::get().clearRemoteVariables();
    engine::Kits::get().reset();
    engine::installPrefs(nullptr);
    engine::EventLog::get().close();
    engine::EventLog::get().clearRecords();
}

RunSummary RunGame(const engine::CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err,
                   const RunHooks& hooks) {
    RunSummary summary;
    ResetGameState();
    engine::log::setVerbose(cl.verbose);

    // The event log first, so that everything after is in it.
    auto& events = engine::EventLog::get();
    if (cl.events) {
        if (*cl.events == "-")
            events.openStream(&out);
        else if (!events.openFile(*cl.events)) {
            err << "cannot write the event log " << *cl.events << "\n";
            summary.exitCode = 2;
            return summary;
        }
    }

    std::unique_ptr<engine::InputScript> script;
    if (cl.script) {
        std::string why;
        auto loaded = engine::InputScript::load(*cl.script, why);
        if (!loaded) {
            err << why << "\n";
            summary.exitCode = 2;
            return summary;
        }
        script = std::make_unique<engine::InputScript>(std::move(*loaded));
    }

    engine::Random::seed(cl.seed);
    for (auto& [k, v] : cl.remote) engine::Kits::get().setRemoteVariable(k, v);
    // The kits' settings of the read-only data folder (or --kit-settings), then the testers' ad modes.
    engine::Kits::get().loadSettings(
        cl.kitSettings.value_or(cl.contentDir.value_or(programDir) + "/" + engine::KitSettings::kFileName));
    engine::Kits::get().ads().setTestModes(cl.adModes);

    std::string dataDir = cl.dataDir.value_or(engine::DefaultDataDir());
    engine::PrefStore store;
    store.open(engine::prefStorePath(dataDir));  // a store that cannot be read is reported; we go on in memory
    engine::installPrefs(&store);

    std::string contentDir = cl.contentDir.value_or(programDir);
    engine::Resources::setRoot(programDir + "/Resources");
    BundleManager::SetStreamingAssetPath(contentDir);
    BundleManager::SetPersistentPath(dataDir);
    RegisterGameComponents(engine::ComponentRegistry::get());

    // The start-up hook runs before the launch scene, as the engine runs it at application start.
    GameManager::OnGameStart();

    std::string why;
    auto launch = engine::Resources::loadJson("Scenes/Launch", why);
    std::string bad = launch ? engine::SceneManager::get().loadSceneNow("Launch", *launch) : why;
    if (!bad.empty()) {
        engine::log::error("launch scene: " + bad);
        summary.exitCode = 3;
        return summary;
    }

    engine::Application app;
    Autoplay::Options play;
    play.throughResults = cl.levels.has_value();
    if (cl.side) play.side = *cl.side == "snake" ? ChildOrSnack::Snack : ChildOrSnack::Child;
    Autoplay autoplay(play);
    engine::InputScript::Handlers handlers;
    handlers.tap = [](const std::string& target) { TapControl(target); };
    handlers.joystick = [](engine::Vec2 d, float seconds) { engine::Joystick::get().hold(d, seconds); };
    handlers.key = [](const std::string& key) { engine::Keyboard::get().press(key); };
    // A scripted drag: pressed on one frame, moved the next, held, then let go.
    struct Drag {
        bool active = false;
        int stage = 0;
        engine::Vec2 from, to;
        double until = 0;
    } drag;
    auto screen = [&hooks] { return hooks.screenSize ? hooks.screenSize() : engine::Vec2{1080, 1920}; };
    if (!hooks.screenSize) engine::UiRenderer::get().setScreenSize(1080, 1920);
    handlers.drag = [&drag](engine::Vec2 from, engine::Vec2 to, float seconds) {
        drag = {true, 0, from, to, engine::Time::unscaledTime() + seconds};
    };
    auto stepDrag = [&drag, screen] {
        if (!drag.active) return;
        engine::Vec2 s = screen();
        auto px = [s](engine::Vec2 f) { return engine::Vec2{f.x * s.x, f.y * s.y}; };
        auto& ui = engine::UiRenderer::get();
        if (drag.stage == 0) {
            ui.pointerDown(px(drag.from));
            drag.stage = 1;
        } else if (drag.stage == 1) {
            ui.pointerMove(px(drag.to));
            drag.stage = 2;
        } else if (engine::Time::unscaledTime() >= drag.until - 1e-9) {
            ui.pointerUp(px(drag.to));
            drag.active = false;
        }
    };
    // Headless: a walkable-mesh rebuild is finished before the next frame, so runs repeat.
    engine::NavWorld::get().setSynchronous(true);
    BaseAI::DrivePlayer = cl.autoplay;
    if (cl.side) SetLocalPlayer::PreferredSide = *cl.side == "snake" ? ChildOrSnack::Snack : ChildOrSnack::Child;
    app.addPhaseStep(engine::Application::Phase::Input, [&] {
        if (script) script->run(engine::Time::frameCount(), engine::Time::time(), handlers);
        stepDrag();
        if (cl.autoplay) autoplay.step();
    });

    if (hooks.render) app.addPhaseStep(engine::Application::Phase::Render, hooks.render);

    const bool endless = hooks.endless && !cl.frames && !cl.untilResult && !cl.levels;
    // --levels N: until the level number has moved on N times; otherwise until the first result.
    const bool byLevels = cl.levels && !cl.frames;
    bool stopAtResults = !cl.frames && !endless && !byLevels;
    uint64_t maxFrames = cl.frames  ? static_cast<uint64_t>(*cl.frames)
                         : endless  ? UINT64_MAX
                         : byLevels ? kMaxFramesPerLevel * static_cast<uint64_t>(*cl.levels)
                                    : kMaxFrames;
    int advances = 0;
    LevelScenes::level().OnChange += [&advances] { ++advances; };
    bool onResult = false;
    bool fromShowroom = false;  // a win panel shown again after a reward is not a new result
    while (summary.frames < maxFrames) {
        if (hooks.beforeFrame) {
            RunHooks::Step step = hooks.beforeFrame();
            if (step == RunHooks::Step::Quit) break;
            if (step == RunHooks::Step::Skip) continue;
        }
        app.runFrame(hooks.frameSeconds ? hooks.frameSeconds() : kFrame);
        ++summary.frames;
        if (_LevelStart::launchFailed) {
            summary.exitCode = 3;
            break;
        }
        std::string_view top = UIPanelManager::Instance().TopPanelType();
        bool nowResult = IsResultPanel(top);
        if (IsShowroomPanel(top)) fromShowroom = true;
        if (nowResult && !onResult && !fromShowroom) {
            ++summary.results;
            summary.lastOutcome = top == UIPanelType::WinPanel ? "win" : "fail";
        }
        if (top == UIPanelType::GamePanel) fromShowroom = false;
        onResult = nowResult;
        summary.advances = advances;
        if (hooks.afterFrame && !hooks.afterFrame(summary.frames)) break;
        if (stopAtResults && summary.results >= 1) break;
        if (byLevels && advances >= *cl.levels) break;
    }
    if (!cl.frames && !endless && !hooks.beforeFrame && summary.exitCode == 0) {
        if (byLevels && advances < *cl.levels) {
            engine::log::error("the run reached " + std::to_string(maxFrames) + " frames with the level moved on " +
                               std::to_string(advances) + " of " + std::to_string(*cl.levels) + " times");
            summary.exitCode = 4;
        } else if (!byLevels && summary.results < 1) {
            engine::log::error("the run reached " + std::to_string(maxFrames) + " frames without a result");
            summary.exitCode = 4;
        }
    }
    summary.level = LevelScenes::level().Value();
    store.save();
    engine::installPrefs(nullptr);
    events.close();
    return summary;
}
