// A callback of the frame that throws is logged, by its own unit or at worst by the frame, and
// the game goes on: the callbacks after it in the same unit, the later phases of the frame (the
// end-of-frame removal of destroyed objects above all) and the frames after it all still run.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace {
using engine::Application;
using engine::DelayedCalls;
using engine::GameObject;
using engine::Routines;
using engine::SceneManager;
using engine::Tweens;

// A message the event log cannot write: it is not UTF-8.
constexpr const char* kNotUtf8 = "bad \xff byte";

// What one case installs its callbacks with. `thrower` is the object that owns the throwing
// callback where the kind has an owner; the callback of the same kind added after it counts
// into `sibling`.
struct Rig {
    Application& app;
    GameObject* thrower;
    int thrown = 0;
    int sibling = 0;
};

// Throws from the lifecycle call it is set to, or, as a sibling, counts that call.
class Throwing : public engine::Component {
public:
    enum class In { Nothing, Start, Update, LateUpdate };
    In in = In::Nothing;
    int* thrown = nullptr;  ///< set: throws `message`, counting here
    int* count = nullptr;   ///< set: a sibling that counts
    const char* message = "boom";

protected:
    void start() override { call(In::Start); }
    void update() override { call(In::Update); }
    void lateUpdate() override { call(In::LateUpdate); }

private:
    void call(In where) {
        if (where != in) return;
        if (count) ++*count;
        if (!thrown) return;
        ++*thrown;
        throw std::runtime_error(message);
    }
};

void addComponents(Rig& rig, Throwing::In in, const char* message = "boom") {
    auto* bad = rig.thrower->addComponent<Throwing>();
    bad->in = in;
    bad->thrown = &rig.thrown;
    bad->message = message;
    auto* good = SceneManager::get().createObject("Sibling")->addComponent<Throwing>();
    good->in = in;
    good->count = &rig.sibling;
}

engine::Routine throwAfterSeconds(int& thrown) {
    co_await engine::WaitForSeconds{0};
    ++thrown;
    throw std::runtime_error("boom");
}
engine::Routine throwAtEndOfFrame(int& thrown) {
    co_await engine::WaitForEndOfFrame{};
    ++thrown;
    throw std::runtime_error("boom");
}
engine::Routine countAfterSeconds(int& count) {
    co_await engine::WaitForSeconds{0};
    ++count;
}
engine::Routine countAtEndOfFrames(int& count) {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        ++count;
    }
}

Tweens::Spec halfSecond() {
    return {.from = 0, .to = 1, .seconds = 0.5f, .ease = engine::Ease::Linear, .target = nullptr};
}
Tweens::Spec oneFrame() {
    return {.from = 0, .to = 1, .seconds = 0.001f, .ease = engine::Ease::Linear, .target = nullptr};
}

struct Case {
    const char* name;
    void (*install)(Rig&);
    /// The error line logged in the first frame (only its start when `wholeLine` is false: the
    /// rest is the JSON library's own words).
    const char* logged;
    bool wholeLine = true;
    /// False where the exception gets out of the unit: that ends the unit's pass for the frame.
    bool siblingRuns = true;
    /// Writes the event log to a stream, where a line that is not UTF-8 cannot go.
    bool streamEvents = false;
};

const Case kCases[] = {
    {"ComponentStart", [](Rig& r) { addComponents(r, Throwing::In::Start); },
     "object 'Thrower' component Throwing threw in start: boom"},
    {"ComponentUpdate", [](Rig& r) { addComponents(r, Throwing::In::Update); },
     "object 'Thrower' component Throwing threw in update: boom"},
    {"ComponentLateUpdate", [](Rig& r) { addComponents(r, Throwing::In::LateUpdate); },
     "object 'Thrower' component Throwing threw in lateUpdate: boom"},
    {"DelayedCall",
     [](Rig& r) {
         DelayedCalls::get().add(r.thrower, 0, [&r] {
             ++r.thrown;
             throw std::runtime_error("boom");
         });
         DelayedCalls::get().add(nullptr, 0, [&r] { ++r.sibling; });
     },
     "delayed call of object 'Thrower' threw: boom"},
    {"DelayedCallUpdate",
     [](Rig& r) {
         DelayedCalls::Options throws;
         throws.onUpdate = [&r](float) {
             ++r.thrown;
             throw std::runtime_error("boom");
         };
         DelayedCalls::get().add(nullptr, 1, {}, throws);
         DelayedCalls::Options counts;
         counts.onUpdate = [&r](float) { ++r.sibling; };
         DelayedCalls::get().add(nullptr, 1, {}, counts);
     },
     "delayed call threw in update: boom"},
    {"DelayedCallThrowingNoStandardException",
     [](Rig& r) {
         DelayedCalls::get().add(nullptr, 0, [&r] {
             ++r.thrown;
             throw 42;
         });
         DelayedCalls::get().add(nullptr, 0, [&r] { ++r.sibling; });
     },
     "delayed call threw"},
    {"RoutineAfterSeconds",
     [](Rig& r) {
         Routines::get().start(r.thrower->addComponent<Throwing>(), throwAfterSeconds(r.thrown));
         Routines::get().start(nullptr, countAfterSeconds(r.sibling));
     },
     "routine of object 'Thrower' component Throwing threw: boom"},
    {"RoutineAtEndOfFrame",
     [](Rig& r) {
         Routines::get().start(nullptr, throwAtEndOfFrame(r.thrown));
         Routines::get().start(nullptr, countAtEndOfFrames(r.sibling));
     },
     "routine threw: boom"},
    {"TweenStep",
     [](Rig& r) {
         Tweens::get().start(r.thrower, halfSecond(), [&r](float) {
             ++r.thrown;
             throw std::runtime_error("boom");
         });
         Tweens::get().start(nullptr, halfSecond(), [&r](float) { ++r.sibling; });
     },
     "tween of object 'Thrower' threw: boom"},
    {"TweenCompletion",
     [](Rig& r) {
         Tweens::get().start(nullptr, oneFrame(), {}, [&r] {
             ++r.thrown;
             throw std::runtime_error("boom");
         });
         Tweens::get().start(nullptr, oneFrame(), {}, [&r] { ++r.sibling; });
     },
     "tween threw in completion: boom"},
    {"TweenStepWithAMessageTheLogCannotTake",
     [](Rig& r) {
         Tweens::get().start(r.thrower, halfSecond(), [&r](float) {
             ++r.thrown;
             throw std::runtime_error(kNotUtf8);
         });
         Tweens::get().start(nullptr, halfSecond(), [&r](float) { ++r.sibling; });
     },
     "tween of object 'Thrower' threw: bad \xff byte", true, true, true},
    {"PhaseStep",
     [](Rig& r) {
         r.app.addPhaseStep(Application::Phase::Input, [&r] {
             ++r.thrown;
             throw std::runtime_error("boom");
         });
         r.app.addPhaseStep(Application::Phase::Input, [&r] { ++r.sibling; });
     },
     "frame step threw in input: boom"},
    // The log writes such a line with U+FFFD in place of the bad byte, so it is said like any.
    {"ComponentUpdateWithAMessageTheLogCannotTake", [](Rig& r) { addComponents(r, Throwing::In::Update, kNotUtf8); },
     "object 'Thrower' component Throwing threw in update: bad \xff byte", true, true, true},
    {"SceneSourceOfAQueuedLoad",
     [](Rig& r) {
         SceneManager::get().setSceneSource([&r](std::string_view, std::string&) -> std::optional<engine::Json> {
             ++r.thrown;
             throw std::runtime_error("no bundle");
         });
         SceneManager::get().loadScene("Next");
     },
     "frame threw in removal of destroyed objects: no bundle", true, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Counts each frame's later phases: after-frame calls, rendering, the end-of-frame routines.
class Witness : public engine::Component {
public:
    int late = 0;

protected:
    void lateUpdate() override { ++late; }
};

class FrameErrors : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Application::resetEngineState();
        auto& registry = engine::ComponentRegistry::get();
        registry.addOnce<Throwing>("Throwing");
        registry.addOnce<Witness>("Witness");
        engine::log::setQuiet(true);
        m_events.keepInMemory(true);
        if (GetParam().streamEvents) m_events.openStream(&m_stream);
        m_witness = SceneManager::get().createObject("Witness")->addComponent<Witness>();
        m_app.addPhaseStep(Application::Phase::Render, [this] { ++m_rendered; });
        Routines::get().start(nullptr, countAtEndOfFrames(m_endOfFrame));
    }
    void TearDown() override {
        SceneManager::get().setSceneSource({});
        Application::resetEngineState();
        m_events.close();
        m_events.keepInMemory(false);
        m_events.clearRecords();
        engine::log::setQuiet(false);
    }
    bool Logged(const Case& c) const {
        for (const auto& r : m_events.records()) {
            if (r.value("type", "") != "log" || r.value("level", "") != "error") continue;
            std::string text = r.value("text", "");
            if (c.wholeLine ? text == c.logged : text.rfind(c.logged, 0) == 0) return true;
        }
        return false;
    }
    std::string Errors() const {
        std::string all;
        for (const auto& r : m_events.records())
            if (r.value("type", "") == "log") all += r.value("text", "") + "\n";
        return all;
    }
    void Frame() { m_app.runFrame(1.0 / 60.0); }

    Application m_app;
    engine::EventLog& m_events = engine::EventLog::get();
    std::ostringstream m_stream;
    Witness* m_witness = nullptr;
    int m_rendered = 0;
    int m_endOfFrame = 0;
};

TEST_P(FrameErrors, IsLoggedAndTheFrameAndTheGameGoOn) {
    const Case& c = GetParam();
    Rig rig{m_app, SceneManager::get().createObject("Thrower")};
    c.install(rig);
    // What ran while installing (a tween shows its start value at once) is not the frame's.
    rig.thrown = rig.sibling = 0;
    m_events.clearRecords();
    engine::Ref<GameObject> doomed(SceneManager::get().createObject("Doomed"));
    GameObject::destroy(doomed.get());

    Frame();
    ASSERT_GT(rig.thrown, 0) << "the case threw nothing";
    EXPECT_TRUE(Logged(c)) << "wanted: " << c.logged << "\nlogged:\n" << Errors();
    if (c.siblingRuns) {
        EXPECT_GT(rig.sibling, 0) << "the callback after the throwing one did not run";
    }
    EXPECT_EQ(m_witness->late, 1);
    EXPECT_EQ(m_rendered, 1);
    EXPECT_EQ(m_endOfFrame, 1);
    EXPECT_FALSE(doomed) << "the end of the frame did not remove what was destroyed";

    Frame();
    Frame();
    EXPECT_EQ(m_witness->late, 3);
    EXPECT_EQ(m_rendered, 3);
    EXPECT_EQ(m_endOfFrame, 3);
}

INSTANTIATE_TEST_SUITE_P(EveryCallbackKind, FrameErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
