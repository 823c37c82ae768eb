#include "app/GameRun.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "app/OutputPaths.h"
#include "app/ScriptedDrag.h"
#include "app/Taps.h"
#include "characters/BaseAI.h"
#include "characters/PlayerModel.h"
#include "core/LevelRules.h"
#include "core/RunState.h"
#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Joystick.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/DynamicMesh.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "match/BundleManager.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/LevelStart.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "match/RunStartUp.h"
#include "ui/BackKey.h"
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

void WriteSummary(std::ostream& out, const CommandLine& cl, const RunSummary& s) {
    out << "snakehide: " << s.frames << " frames (" << static_cast<double>(s.frames) / 60.0 << " s of play), "
        << s.results << " result(s)";
    if (!s.lastOutcome.empty()) out << ", last: " << s.lastOutcome;
    if (cl.levels) out << "; level moved on " << s.advances << " time(s)";
    // Only what the store really holds is called saved.
    if (s.storeOpened) out << (s.saved ? "; saved level " : "; level ") << s.level << (s.saved ? "" : ", not saved");
    out << "\n";
}

std::string OutputClash(const CommandLine& cl, const std::string& programDir) {
    RunInputs in;
    in.store = engine::prefStorePath(cl.dataDir.value_or(engine::DefaultDataDir(kDataFolderName)));
    in.script = cl.script;
    in.contentDir = cl.contentDir.value_or(programDir);
    in.resourcesDir = programDir + "/Resources";
    in.kitSettings = cl.kitSettings.value_or(in.contentDir + "/" + engine::KitSettings::kFileName);
    const std::pair<const std::optional<std::string>*, const char*> outputs[] = {{&cl.events, "the event log"},
                                                                                 {&cl.screenshot, "the screenshot"}};
    for (const auto& [output, what] : outputs) {
        if (!*output || (output == &cl.events && **output == "-")) continue;
        if (std::string clash = OutputClash(**output, in); !clash.empty())
            return "cannot write " + std::string(what) + " " + **output + ": " + clash;
    }
    return {};
}

std::optional<LevelRules> LoadLevelRules(std::string& why) {
    auto doc = engine::Resources::loadJson(LevelRules::kResource, why);
    if (!doc) return std::nullopt;
    return LevelRules::FromJson(*doc, why);
}

namespace {

/// The event log first, so that everything after is in it. False (with the exit code set) when
/// the file cannot be written.
bool OpenEventLog(const CommandLine& cl, std::ostream& out, std::ostream& err, RunSummary& summary) {
    if (!cl.events) return true;
    auto& events = engine::EventLog::get();
    if (*cl.events == "-") {
        events.openStream(&out);
        return true;
    }
    errno = 0;
    if (events.openFile(*cl.events)) return true;
    const int e = errno;
    err << "cannot write the event log " << *cl.events << (e ? std::string(" (") + std::strerror(e) + ")" : "") << "\n";
    summary.exitCode = 2;
    return false;
}

/// An event log that lost a record is an error of the run (exit 2), said once.
bool EventLogFailed(const CommandLine& cl, std::ostream& err, RunSummary& summary) {
    const std::string& why = engine::EventLog::get().failure();
    if (why.empty()) return false;
    if (summary.exitCode != 2)
        err << "cannot write the event log "
            << (!cl.events || *cl.events == "-" ? std::string("to standard output") : *cl.events) << " (" << why
            << ")\n";
    summary.exitCode = 2;
    return true;
}

/// The run's input script, if one was asked for; false (with the exit code set) when it cannot
/// be read.
bool LoadScript(const CommandLine& cl, std::ostream& err, RunSummary& summary,
                std::unique_ptr<engine::InputScript>& script) {
    if (!cl.script) return true;
    std::string why;
    auto loaded = engine::InputScript::load(*cl.script, why);
    if (!loaded) {
        err << why << "\n";
        summary.exitCode = 2;
        return false;
    }
    script = std::make_unique<engine::InputScript>(std::move(*loaded));
    for (const std::string& w : script->warnings()) err << "input script " << *cl.script << ": warning: " << w << "\n";
    return true;
}

/// The saved progress, with its data folder's lock: one game writes a folder at a time. A folder
/// that no one can lock (a read-only or full disk) is played from without saving, said once.
/// False (exit 6) when another game holds it.
bool OpenSavedProgress(const std::string& dataDir, engine::DataFolderLock& lock, engine::PrefStore& store,
                       std::ostream& err, RunSummary& summary) {
    const std::string path = engine::prefStorePath(dataDir);
    std::string why;
    switch (lock.acquire(dataDir, why)) {
        case engine::DataFolderLock::Status::Held:
            store.open(path);  // a store that cannot be read is reported; we go on in memory
            return true;
        case engine::DataFolderLock::Status::Unavailable:
            if (store.openReadOnly(path))
                engine::log::error("preference store " + path + " cannot be written: " + why +
                                   "; the game plays on what it holds and saves nothing this run");
            return true;
        case engine::DataFolderLock::Status::Busy: break;
    }
    err << "data folder " << dataDir << " cannot be used: " << why << "; close it first\n";
    summary.exitCode = kExitFolderInUse;
    return false;
}

/// The seed, the kits, the saved progress, the folders and the game's components, as the
/// command line sets them; then the start-up hook, as the engine runs it at application start.
bool SetUpGame(const CommandLine& cl, const std::string& programDir, engine::DataFolderLock& lock,
               engine::PrefStore& store, RunContext& run, std::ostream& err, RunSummary& summary) {
    engine::Random::seed(cl.seed);
    // The sound output: the dummy driver headless; a machine without sound plays silently.
    engine::Audio::get().open(cl.headless);
    auto& kits = engine::Kits::get();
    for (auto& [k, v] : cl.remote) kits.setRemoteVariable(k, v);
    kits.setConsentRulesApply(cl.consentRulesApply);
    // The kits' settings of the read-only data folder (or --kit-settings), then the testers' ad modes.
    kits.loadSettings(
        cl.kitSettings.value_or(cl.contentDir.value_or(programDir) + "/" + engine::KitSettings::kFileName));
    kits.ads().setTestModes(cl.adModes);

    std::string dataDir = cl.dataDir.value_or(engine::DefaultDataDir(kDataFolderName));
    if (!OpenSavedProgress(dataDir, lock, store, err, summary)) return false;
    engine::installPrefs(&store);

    engine::Resources::setRoot(programDir + "/Resources");
    BundleManager::SetStreamingAssetPath(cl.contentDir.value_or(programDir));
    BundleManager::SetPersistentPath(dataDir);
    RegisterGameComponents(engine::ComponentRegistry::get());
    WireGame(run);
    RunStartUp::OnGameStart();
    return true;
}

/// Reads the table of every level's rules (baked beside the levels); false (exit 3) when it
/// cannot be read: the game cannot tell what a level does without it.
bool ReadLevelRules(RunContext& run, RunSummary& summary) {
    std::string why;
    if (auto rules = LoadLevelRules(why)) {
        run.rules = std::move(*rules);
        return true;
    }
    engine::log::error(std::string(LevelRules::kResource) + ": " + why);
    summary.exitCode = 3;
    return false;
}

/// The screens the game cannot be played without, the panel list and every panel template it
/// names; false (exit 3, with the real reason) when one is damaged, rather than waiting on a
/// screen that never comes.
bool CheckBuiltInScreens(RunSummary& summary) {
    const std::string problem = UIPanelManager::Instance().BuiltInProblem();
    if (problem.empty()) return true;
    engine::log::error(problem);
    summary.exitCode = 3;
    return false;
}

/// Opens the launch scene; false (exit 3) when it cannot be read.
bool LoadLaunchScene(RunSummary& summary) {
    std::string why;
    auto launch = engine::Resources::loadJson("Scenes/Launch", why);
    std::string bad = launch ? engine::SceneManager::get().loadSceneNow("Launch", *launch) : why;
    if (bad.empty()) return true;
    engine::log::error("launch scene: " + bad);
    summary.exitCode = 3;
    return false;
}

/// How long a run goes and what ends it.
struct RunLength {
    bool endless = false;      ///< a person plays: on past results and the frame cap
    bool byLevels = false;     ///< --levels N: until the level number has moved on N times
    bool untilResult = false;  ///< no length of its own: until the first result
    uint64_t maxFrames = 0;

    RunLength(const CommandLine& cl, const RunHooks& hooks) {
        endless = hooks.endless && !cl.frames && !cl.untilResult && !cl.levels;
        byLevels = cl.levels && !cl.frames;
        untilResult = !cl.frames && !endless && !byLevels;
        maxFrames = cl.frames  ? static_cast<uint64_t>(*cl.frames)
                    : endless  ? UINT64_MAX
                    : byLevels ? kMaxFramesPerLevel * static_cast<uint64_t>(*cl.levels)
                               : kMaxFrames;
    }
};

/// Counts the results as the screens show them: a win panel shown again after a showroom
/// reward is not a new result.
class ResultCounter {
public:
    void afterFrame(RunSummary& summary) {
        std::string_view top = UIPanelManager::Instance().TopPanelType();
        bool nowResult = IsResultPanel(top);
        if (IsShowroomPanel(top)) m_fromShowroom = true;
        if (nowResult && !m_onResult && !m_fromShowroom) {
            ++summary.results;
            summary.lastOutcome = top == UIPanelType::WinPanel ? "win" : "fail";
        }
        if (top == UIPanelType::GamePanel) m_fromShowroom = false;
        m_onResult = nowResult;
    }

private:
    bool m_onResult = false;
    bool m_fromShowroom = false;
};

/// A run that stopped at its frame cap without reaching its goal is an error (exit 4); one that
/// its caller stopped (`stopped`: a hook said so) was not meant to reach it.
void JudgeTheEnd(const CommandLine& cl, const RunHooks& hooks, const RunLength& length, bool stopped,
                 RunSummary& summary) {
    if (cl.frames || length.endless || hooks.beforeFrame || stopped || summary.exitCode != 0) return;
    if (length.byLevels && summary.advances < *cl.levels) {
        engine::log::error("the run reached " + std::to_string(length.maxFrames) + " frames with the level moved on " +
                           std::to_string(summary.advances) + " of " + std::to_string(*cl.levels) + " times");
        summary.exitCode = 4;
    } else if (!length.byLevels && summary.results < 1) {
        engine::log::error("the run reached " + std::to_string(length.maxFrames) + " frames without a result");
        summary.exitCode = 4;
    }
}

}  // namespace

// Everything one run holds between its frames.
struct GameSession::State {
    State(const CommandLine& c, std::string dir, std::ostream& o, std::ostream& e, RunHooks h)
        : cl(c), programDir(std::move(dir)), out(o), err(e), hooks(std::move(h)), length(cl, hooks), drag([this] {
              return hooks.screenSize ? hooks.screenSize() : engine::Vec2{1080, 1920};
          }) {}

    const CommandLine& cl;
    std::string programDir;
    std::ostream& out;
    std::ostream& err;
    RunHooks hooks;
    RunSummary summary;
    std::unique_ptr<engine::InputScript> script;
    std::unique_ptr<engine::DataFolderLock> lock;  // before the store: it goes last
    engine::PrefStore store;
    /// This run's state across scenes, handed to the game in the match's ports from start() on.
    RunContext run;
    // Nothing asks for it once it is gone.
    struct Unwire {
        const RunContext& run;
        ~Unwire() { UnwireRun(run); }
    } unwire{run};
    engine::Application app;
    // Put back when the session ends: tests run several games in one process.
    struct DrawnScope {
        bool was = engine::DynamicMesh::drawn();
        ~DrawnScope() { engine::DynamicMesh::setDrawn(was); }
    } drawnScope;
    std::unique_ptr<Autoplay> autoplay;
    RunLength length;
    ScriptedDrag drag;
    engine::InputScript::Handlers handlers;
    ResultCounter results;
    int advances = 0;
    bool backQuits = false;
    bool stopped = false;
    bool ready = false;  ///< set up, and not finished yet
    bool over = false;   ///< no more frames
};

GameSession::GameSession(const CommandLine& cl, std::string programDir, std::ostream& out, std::ostream& err,
                         RunHooks hooks)
    : m(std::make_unique<State>(cl, std::move(programDir), out, err, std::move(hooks))) {}

GameSession::~GameSession() = default;

bool GameSession::start() {
    State& s = *m;
    const CommandLine& cl = s.cl;
    RunSummary& summary = s.summary;
    s.over = true;
    // 1. A fresh run: every piece of the last one's state goes.
    ResetGameState();
    engine::log::setVerbose(cl.verbose);
    // 2. What the command line reads before the game starts: the event log and the input script,
    // once no output lands on an input.
    if (std::string clash = OutputClash(cl, s.programDir); !clash.empty()) {
        s.err << clash << "\n";
        summary.exitCode = 2;
        return false;
    }
    if (!OpenEventLog(cl, s.out, s.err, summary)) return false;
    if (!LoadScript(cl, s.err, summary, s.script)) return false;
    // 3. The game and the launch scene. The lock outlives the store: it is the last to go.
    s.lock = engine::MakeDataFolderLock();
    if (s.hooks.afterSave) s.store.setCommitHook(s.hooks.afterSave);
    if (!SetUpGame(cl, s.programDir, *s.lock, s.store, s.run, s.err, summary)) return false;
    if (!ReadLevelRules(s.run, summary) || !CheckBuiltInScreens(summary) || !LoadLaunchScene(summary)) return false;

    // 4. The inputs: the script's steps, scripted drags, autoplay.
    Autoplay::Options play;
    play.throughResults = cl.levels.has_value();
    if (cl.side) play.side = *cl.side == "snake" ? ChildOrSnack::Snack : ChildOrSnack::Child;
    s.autoplay = std::make_unique<Autoplay>(play);
    if (!s.hooks.screenSize) engine::UiRenderer::get().setScreenSize(1080, 1920);
    engine::InputScript::Handlers& handlers = s.handlers;
    handlers.tap = [&err = s.err](const std::string& target) {
        std::string nowhere;
        if (!TapControl(target, &nowhere) && !nowhere.empty())
            err << "input script: tap on " << target << " at frame " << engine::Time::frameCount() << " found nothing ("
                << nowhere << ")\n";
    };
    handlers.joystick = [](engine::Vec2 d, float seconds) { engine::Joystick::get().hold(d, seconds); };
    handlers.key = [](const std::string& key) { engine::Keyboard::get().press(key); };
    handlers.drag = [&drag = s.drag](engine::Vec2 from, engine::Vec2 to, float seconds) {
        drag.begin(from, to, seconds);
    };
    handlers.input = [](const std::string& target, const std::string& text) { TypeInto(target, text); };
    // Headless (and a window's fixed-step runs, for screenshots that repeat) a walkable-mesh
    // rebuild is finished before the next frame, so runs repeat; a person's window rebuilds on
    // the worker, and the frame goes on meanwhile.
    engine::NavWorld::get().setSynchronous(cl.headless || cl.fixedStep);
    engine::DynamicMesh::setDrawn(!cl.headless);
    s.run.characters.drivePlayer = cl.autoplay;
    s.run.characters.playerModel = cl.playerModel;
    if (cl.side) s.run.preferredSide = *cl.side == "snake" ? ChildOrSnack::Snack : ChildOrSnack::Child;
    s.app.addPhaseStep(engine::Application::Phase::Input, [&s] {
        // Unscaled: a tester's steps go on while the game is paused.
        if (s.script) s.script->run(engine::Time::frameCount(), engine::Time::unscaledTime(), s.handlers);
        s.drag.step();
        if (s.cl.autoplay) s.autoplay->step();
        // The back key: closes the panel on top, pauses a running match, or quits from the start
        // screen.
        const engine::Keyboard& keys = engine::Keyboard::get();
        if ((keys.getKeyDown("escape") || keys.getKeyDown("ac back")) && PressBack() == BackResult::Quit)
            s.backQuits = !s.hooks.backQuits || s.hooks.backQuits();
    });
    if (s.hooks.render) s.app.addPhaseStep(engine::Application::Phase::Render, s.hooks.render);
    s.run.level().OnChange += [&s] { ++s.advances; };
    s.ready = true;
    s.over = false;
    return true;
}

bool GameSession::frame() {
    State& s = *m;
    if (s.over) return false;
    const CommandLine& cl = s.cl;
    RunSummary& summary = s.summary;
    auto end = [&s] {
        s.over = true;
        return false;
    };
    if (summary.frames >= s.length.maxFrames) return end();
    if (s.hooks.beforeFrame) {
        RunHooks::Step step = s.hooks.beforeFrame();
        if (step == RunHooks::Step::Skip) return true;
        if (step == RunHooks::Step::Quit) return end();
    }
    s.app.runFrame(s.hooks.frameSeconds ? s.hooks.frameSeconds() : kFrame);
    ++summary.frames;
    if (s.run.loadFailed) {
        summary.exitCode = 3;
        return end();
    }
    if (EventLogFailed(cl, s.err, summary)) return end();
    s.results.afterFrame(summary);
    summary.advances = s.advances;
    if (s.hooks.afterFrame && !s.hooks.afterFrame(summary.frames)) {
        s.stopped = true;
        return end();
    }
    if (s.backQuits) return end();
    if (s.length.untilResult && summary.results >= 1) return end();
    if (s.length.byLevels && s.advances >= *cl.levels) return end();
    return true;
}

RunSummary GameSession::finish() {
    State& s = *m;
    RunSummary& summary = s.summary;
    if (!s.ready) return summary;  // it never started: nothing to judge, nothing to keep
    s.ready = false;
    s.over = true;
    // The verdict, and what is kept.
    // A player who quits with the back key has ended the run the way a player may.
    if (!s.backQuits) JudgeTheEnd(s.cl, s.hooks, s.length, s.stopped, summary);
    summary.level = s.run.level().Value();
    s.store.save();
    summary.storeOpened = true;
    summary.saved = s.store.persistent() && !s.store.savesLost();
    engine::installPrefs(nullptr);
    engine::Audio::get().close();
    if (!engine::EventLog::get().close()) EventLogFailed(s.cl, s.err, summary);
    return summary;
}

RunSummary RunGame(const CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err,
                   const RunHooks& hooks) {
    GameSession session(cl, programDir, out, err, hooks);
    if (session.start())
        while (session.frame()) {}
    return session.finish();
}
