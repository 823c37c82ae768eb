/*
 * Steps animators by hand, in ticks of a sixtieth of a second, and checks which state, time,
 * parameters and pose they are left with. Controllers come from the game's own content, from JSON
 * written inline or from broken files in a temporary folder. The engine's registries, resource
 * root and event log are shared by the whole process, so the fixture resets them around each test.
 * Load problems are read back from the log's records as warnings. An animator made through the
 * fixture is listed with Animators, while one made on the stack moves only when the test ticks it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/app/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/ModelAsset.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::Animator;
using engine::Animators;
using engine::GameObject;
using engine::SceneManager;

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    // Starts from an empty engine, then points the resources at the source tree's content. The old
    // root has to be read before the new one is set, or TearDown would have nothing to go back to.
    void SetUp() override {
        engine::Application::resetEngineState();
        Animators::get().reset();
        m_oldRoot = engine::Resources::root();
        engine::Resources::setRoot(std::string(SH_SOURCE_DIR) + "/content/resources");
        engine::registerAnimComponents(engine::ComponentRegistry::get());
        engine::log::setQuiet(true);
        events.keepInMemory(true);
        // Cleared last, so that Warnings() holds just what the test itself causes.
        events.clearRecords();
    }
    // Puts back all that outlives the test: the resource root, the quiet flag and the keeping of
    // records in memory.
    void TearDown() override {
        engine::Application::resetEngineState();
        Animators::get().reset();
        engine::Resources::setRoot(m_oldRoot);
        engine::log::setQuiet(false);
        events.keepInMemory(false);
        events.clearRecords();
    }

    /// An active object with an Animator on `controller`, woken (so loaded).
    Animator* Make(const std::string& controller, const std::string& name = "Kid") {
        GameObject* o = SceneManager::get().createObject(name);
        return o->addComponent<Animator>(controller);
    }
    std::vector<std::string> Warnings() const {
        // Other events and other log levels are passed over, so a test can count warnings exactly.
        std::vector<std::string> out;
        for (const auto& r : events.records())
            if (r["type"] == "log" && r["level"] == "warning") out.push_back(r["text"].get<std::string>());
        return out;
    }
    static void Run(Animator* a, float seconds) {
        // Adding a half rounds to the nearest frame. A quotient that comes out a hair under 30 for
        // 0.5 s would otherwise be cut to 29.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) a->tick(kFrame);
    }

    // Refers to the one shared log, so clearing it here clears what the engine writes to.
    engine::EventLog& events = engine::EventLog::get();
    std::string m_oldRoot;
};

// A small controller written inline: "Hold" is a trigger no transition uses.
const char* kInline = R"({
  "parameters": [
    {"name": "Speed", "kind": "float", "default": 0.5},
    {"name": "Flag", "kind": "bool", "default": true},
    {"name": "Again", "kind": "trigger"},
    {"name": "Hold", "kind": "trigger"},
    {"name": "Go", "kind": "trigger"}
  ],
  "anyState": [
    {"to": "A", "conditions": [{"trigger": "Again"}], "canSelf": true},
    {"to": "B", "conditions": [{"trigger": "Go"}]}
  ],
  "states": [
    {"name": "A", "length": 1.0, "loop": true},
    {"name": "B", "length": 0.5, "loop": false}
  ]
})";

TEST_F(AnimatorTest, ParametersSetGetAndUnknownNames) {
    Animator* a = Make("Anim/Child");
    ASSERT_TRUE(a->hasController());
    // The content's controller has to load without complaint, or the count at the end of the test
    // would prove nothing about unknown names.
    EXPECT_TRUE(Warnings().empty());

    EXPECT_TRUE(a->hasParameter("Speed"));
    EXPECT_TRUE(a->hasParameter("IsCharge"));
    EXPECT_TRUE(a->hasParameter("ToEat"));
    EXPECT_FALSE(a->hasParameter("Nope"));
    EXPECT_FALSE(a->hasParameter("speed")) << "names are case-sensitive";

    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 0.0f);
    a->setFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 2.5f);
    a->setFloat("RunIndex", 1.0f);
    EXPECT_FLOAT_EQ(a->getFloat("RunIndex"), 1.0f);

    EXPECT_FALSE(a->getBool("IsCharge"));
    a->setBool("IsCharge", true);
    EXPECT_TRUE(a->getBool("IsCharge"));
    a->setBool("IsCharge", false);
    EXPECT_FALSE(a->getBool("IsCharge"));

    // Unknown names: ignored, getters give 0/false, nothing is added.
    a->setFloat("Nope", 3.0f);
    a->setBool("Nope", true);
    a->setTrigger("Nope");
    a->resetTrigger("Nope");
    EXPECT_FLOAT_EQ(a->getFloat("Nope"), 0.0f);
    EXPECT_FALSE(a->getBool("Nope"));
    EXPECT_FALSE(a->isTriggerSet("Nope"));
    EXPECT_FALSE(a->hasParameter("Nope"));

    // Kinds that do not fit: ignored too.
    a->setBool("Speed", true);
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 2.5f);
    a->setFloat("IsCharge", 1.0f);
    EXPECT_FALSE(a->getBool("IsCharge"));
    // Reading a bool as a float gives 0 as well, so a parameter answers only to its own kind.
    EXPECT_FLOAT_EQ(a->getFloat("IsCharge"), 0.0f);
    a->setBool("ToEat", true);
    EXPECT_FALSE(a->isTriggerSet("ToEat"));
    a->setTrigger("Speed");
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 2.5f);
    EXPECT_TRUE(Warnings().empty()) << "unknown names are ignored silently";
}

TEST_F(AnimatorTest, DefaultsComeFromTheFile) {
    // This animator has no game object, so its controller is handed over as JSON instead of being
    // loaded by path.
    Animator a;
    ASSERT_TRUE(a.setControllerJson(engine::Json::parse(kInline), "inline"));
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0.5f);
    EXPECT_TRUE(a.getBool("Flag"));
    EXPECT_FALSE(a.isTriggerSet("Again"));
    EXPECT_EQ(a.currentState(), "A") << "no entry: the first state";
}

TEST_F(AnimatorTest, EatFiresFromAnyStateLastsItsLengthThenExits) {
    Animator* a = Make("Anim/Child");
    ASSERT_TRUE(a->isInState("Idle"));

    // From Idle.
    a->setTrigger("ToEat");
    // One tick takes the transition and does no more: the new state begins at 0 and its time first
    // grows on the next tick.
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Eat"));
    EXPECT_FALSE(a->isTriggerSet("ToEat")) << "consumed by the transition";
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f) << "entered at time 0";
    EXPECT_FLOAT_EQ(a->stateLength(), 0.6f);

    Run(a, 0.5f);
    EXPECT_TRUE(a->isInState("Eat"));
    EXPECT_NEAR(a->normalizedTime(), 0.5f / 0.6f, 0.01f);
    // The 30 frames above and these 6 make 0.6 s, Eat's length, and the tick that reaches it
    // already enters Idle at time 0.
    Run(a, 0.1f);
    EXPECT_TRUE(a->isInState("Idle")) << "left after 0.6 s";
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);

    // From Run.
    a->setFloat("Speed", 3.0f);
    a->tick(kFrame);
    ASSERT_TRUE(a->isInState("Run"));
    a->setTrigger("ToEat");
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Eat"));
    // Speed goes back to 0 while Eat still plays. Left at 3, it would pull the child out of Idle
    // and into Run on the tick after the exit.
    a->setFloat("Speed", 0.0f);
    Run(a, 0.6f);
    EXPECT_TRUE(a->isInState("Idle"));

    // From Charge, and from Win (a looping state with no way out of its own).
    a->setBool("IsCharge", true);
    a->tick(kFrame);
    ASSERT_TRUE(a->isInState("Charge"));
    a->setTrigger("ToEat");
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Eat"));
    // ToEat is used up and IsCharge now off, so Win is the only request left for the next tick.
    a->setBool("IsCharge", false);
    a->setTrigger("Win");
    a->tick(kFrame);
    ASSERT_TRUE(a->isInState("Win"));
    Run(a, 3.0f);
    EXPECT_TRUE(a->isInState("Win")) << "looping";
    a->setTrigger("ToEat");
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Eat"));
}

TEST_F(AnimatorTest, ATriggerWithNoUsableTransitionStaysSetUntilReset) {
    Animator a;
    ASSERT_TRUE(a.setControllerJson(engine::Json::parse(kInline), "inline"));
    a.setTrigger("Hold");
    // Two seconds take the looping state A, 1 s long, round twice, so neither time nor a loop's
    // end clears the trigger.
    Run(&a, 2.0f);
    EXPECT_TRUE(a.isTriggerSet("Hold")) << "no transition uses it";
    EXPECT_TRUE(a.isInState("A"));
    a.resetTrigger("Hold");
    EXPECT_FALSE(a.isTriggerSet("Hold"));

    // In the content: a dead child cannot eat; the trigger waits (and fires once out of Dead).
    Animator* kid = Make("Anim/Child");
    kid->setTrigger("Dead");
    kid->tick(kFrame);
    ASSERT_TRUE(kid->isInState("Dead"));
    kid->setTrigger("ToEat");
    Run(kid, 2.0f);
    EXPECT_TRUE(kid->isInState("Dead")) << "Dead holds: no exit";
    EXPECT_TRUE(kid->isTriggerSet("ToEat"));
    // The reset has to come before play(): Eat can be entered from Idle, so a trigger still
    // waiting would fire on the next tick.
    kid->resetTrigger("ToEat");
    kid->play("Idle");
    kid->tick(kFrame);
    EXPECT_TRUE(kid->isInState("Idle")) << "reset: nothing left to fire";
}

TEST_F(AnimatorTest, ATriggerSetDuringItsOwnStateWaitsForTheExit) {
    Animator* a = Make("Anim/Child");
    a->setTrigger("ToEat");
    a->tick(kFrame);
    ASSERT_TRUE(a->isInState("Eat"));
    Run(a, 0.2f);
    a->setTrigger("ToEat");  // Eat -> Eat is not allowed (no canSelf)
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Eat"));
    // A restart would have put the time back to 0. It stands at 13 frames instead, about 0.217 s.
    EXPECT_GT(a->stateTime(), 0.2f) << "not restarted";
    EXPECT_TRUE(a->isTriggerSet("ToEat"));
    Run(a, 0.4f);  // Eat ends, Idle is entered, and on the next tick the trigger fires
    // 13 frames and then 24 make 37, where Eat's 0.6 s are 36. The extra tick covers an exit that
    // falls a frame late through rounding, and the child is eating again either way.
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Eat"));
    EXPECT_FALSE(a->isTriggerSet("ToEat"));
}

TEST_F(AnimatorTest, CanSelfRestartsTheState) {
    Animator a;
    ASSERT_TRUE(a.setControllerJson(engine::Json::parse(kInline), "inline"));
    // Lets A run to about 0.5 s first, so that the 0 read afterwards can only come from a restart.
    Run(&a, 0.5f);
    EXPECT_GT(a.stateTime(), 0.4f);
    a.setTrigger("Again");
    a.tick(kFrame);
    EXPECT_TRUE(a.isInState("A"));
    EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
    EXPECT_FALSE(a.isTriggerSet("Again"));

    // A non-looping state without an exit holds, its time counting on.
    a.setTrigger("Go");
    a.tick(kFrame);
    ASSERT_TRUE(a.isInState("B"));
    Run(&a, 1.0f);
    EXPECT_TRUE(a.isInState("B"));
    // B is 0.5 s long and has run for 1 s, so the value is near 2: it is not held at 1 when the
    // state is over.
    EXPECT_GT(a.normalizedTime(), 1.9f);
}

TEST_F(AnimatorTest, BoolHoldsTheChargeState) {
    Animator* a = Make("Anim/Child");
    a->setBool("IsCharge", true);
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Charge"));
    Run(a, 3.0f);
    EXPECT_TRUE(a->isInState("Charge")) << "held while true (looping)";
    EXPECT_GT(a->stateTime(), 2.9f);
    a->setFloat("Speed", 3.0f);
    Run(a, 0.5f);
    EXPECT_TRUE(a->isInState("Charge")) << "speed does not pull it out";
    a->setBool("IsCharge", false);
    a->tick(kFrame);
    // Leaving Charge takes two ticks, to Idle and then to Run, because each tick makes one
    // transition at most. Speed has been 3 all the while.
    EXPECT_TRUE(a->isInState("Idle"));
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Run")) << "still moving";
    a->setBool("IsCharge", true);
    a->tick(kFrame);
    EXPECT_TRUE(a->isInState("Charge")) << "from Run too";
}

TEST_F(AnimatorTest, LocomotionFollowsSpeedBothWays) {
    for (const char* path : {"Anim/Child", "Anim/Snake"}) {
        SCOPED_TRACE(path);
        Animator* a = Make(path);
        // The moving state goes by a different name in each of the two controllers.
        const std::string move = std::string(path) == "Anim/Child" ? "Run" : "Move";
        Run(a, 0.5f);
        EXPECT_TRUE(a->isInState("Idle"));
        // Both thresholds lie between this 0.05 and the 2 set below; the test does not pin them
        // down closer.
        a->setFloat("Speed", 0.05f);
        a->tick(kFrame);
        EXPECT_TRUE(a->isInState("Idle")) << "below the threshold";
        a->setFloat("Speed", 2.0f);
        a->tick(kFrame);
        EXPECT_TRUE(a->isInState(move));
        Run(a, 2.0f);
        EXPECT_TRUE(a->isInState(move)) << "looping";
        a->setFloat("Speed", 0.0f);
        a->tick(kFrame);
        EXPECT_TRUE(a->isInState("Idle"));
    }
}

TEST_F(AnimatorTest, PoseFollowsTheStateAndScalesWithSpeed) {
    Animator* a = Make("Anim/Child");
    Run(a, 1.0f);
    float idleLean = a->pose().lean;
    EXPECT_NEAR(idleLean, 0.0f, 1e-4f);

    // The characters write a smoothed 0..1 speed.
    a->setFloat("Speed", 0.4f);
    // A whole second lets the pose settle after the change of state, so the lean read next belongs
    // to the running speed and not to the blend.
    Run(a, 1.0f);
    ASSERT_TRUE(a->isInState("Run"));
    float slowLean = a->pose().lean;
    EXPECT_GT(slowLean, 0.0f);
    // Bob and arm swing go up and down, and a single frame could catch them near zero. The largest
    // value over a second is taken instead.
    float maxBob = 0, maxArm = 0;
    for (int i = 0; i < 60; ++i) {
        a->tick(kFrame);
        maxBob = std::max(maxBob, a->pose().bob);
        maxArm = std::max(maxArm, std::abs(a->pose().armSwing));
    }
    EXPECT_GT(maxBob, 0.01f) << "bobs while running";
    EXPECT_GT(maxArm, 5.0f) << "arms swing";

    a->setFloat("Speed", 1.0f);
    // The same wait as at the slower speed, so that the two leans are compared alike.
    Run(a, 1.0f);
    EXPECT_GT(a->pose().lean, slowLean) << "faster leans more";

    a->setFloat("Speed", 0.0f);
    Run(a, 1.0f);
    ASSERT_TRUE(a->isInState("Idle"));
    EXPECT_NEAR(a->pose().lean, 0.0f, 1e-4f) << "blended back";
}

TEST_F(AnimatorTest, MissingControllerWarnsAndStaysInert) {
    Animator* a = Make("Anim/NoSuchController");
    auto warnings = Warnings();
    // The warning comes from loading, before any tick. ASSERT guards the reads of warnings[0] that
    // follow.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Anim/NoSuchController.json"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Kid"), std::string::npos) << "names the object: " << warnings[0];

    EXPECT_FALSE(a->hasController());
    EXPECT_EQ(a->currentState(), "");
    EXPECT_FALSE(a->isInState("Idle"));
    // From here on everything is called on an animator without a controller: the setters store
    // nothing, and ticking it alone or with the others changes nothing.
    a->setFloat("Speed", 3.0f);
    a->setTrigger("ToEat");
    a->tick(kFrame);
    Animators::get().tickAll(kFrame);
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 0.0f);
    EXPECT_FALSE(a->hasParameter("Speed"));
    EXPECT_EQ(a->currentState(), "");
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(a->stateLength(), 0.0f);
    EXPECT_FLOAT_EQ(a->pose().bob, 0.0f);
    EXPECT_EQ(Warnings().size(), 1u) << "one warning, at load";
}

TEST_F(AnimatorTest, BadControllerFilesWarnAndStayInert) {
    // The process id is part of the folder's name, so test runs side by side do not write into
    // each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("sh-anim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Anim");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before an animator reads them.
    std::ofstream(dir / "Anim" / "Broken.json") << "{ not json";
    std::ofstream(dir / "Anim" / "NoStates.json") << R"({"parameters": [], "states": []})";
    std::ofstream(dir / "Anim" / "Array.json") << "[1, 2]";
    // The content is out of reach from here to the end of the test, when TearDown sets the root
    // back.
    engine::Resources::setRoot(dir.string());

    // Three ways to be unusable: text that is no JSON, a controller with no states, and JSON that
    // is a list instead of an object.
    for (const char* name : {"Broken", "NoStates", "Array"}) {
        SCOPED_TRACE(name);
        // Without this the warning of the file before would be counted again.
        events.clearRecords();
        Animator* a = Make(std::string("Anim/") + name);
        auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("Anim/") + name + ".json"), std::string::npos) << warnings[0];
        EXPECT_FALSE(a->hasController());
        a->tick(kFrame);
        EXPECT_EQ(a->currentState(), "");
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AnimatorTest, ProblemsInsideAFileDropOnlyTheirPiece) {
    auto doc = engine::Json::parse(R"({
      "parameters": [{"name": "Speed", "kind": "float"}, {"name": "X", "kind": "vector"}],
      "states": [
        {"name": "Idle", "loop": true, "transitions": [
          {"to": "Nowhere"},
          {"to": "Run", "conditions": [{"param": "Speed", "op": "~", "value": 1}]},
          {"to": "Run", "conditions": [{"param": "Speed", "op": ">", "value": 1}]}]},
        {"name": "Run", "length": -2, "loop": true}
      ]})");
    Animator a;
    EXPECT_TRUE(a.setControllerJson(doc, "test controller"));
    auto warnings = Warnings();
    // One warning each for the parameter kind "vector", the target "Nowhere", the operator "~" and
    // the length -2.
    EXPECT_EQ(warnings.size(), 4u);
    for (auto& w : warnings) EXPECT_NE(w.find("test controller"), std::string::npos) << w;
    EXPECT_FALSE(a.hasParameter("X"));
    // 0.5 does not meet the one good condition, Speed > 1. Were the transition with the bad
    // operator kept without its condition, this tick would already lead to Run.
    a.setFloat("Speed", 0.5f);
    a.tick(kFrame);
    EXPECT_TRUE(a.isInState("Idle")) << "the bad-op transition was dropped, not made unconditional";
    a.setFloat("Speed", 2.0f);
    a.tick(kFrame);
    EXPECT_TRUE(a.isInState("Run"));
    // The length of -2 is replaced by 1, and the state itself is kept.
    EXPECT_FLOAT_EQ(a.stateLength(), 1.0f);
}

TEST_F(AnimatorTest, ContentControllersLoadCleanlyWithAnEatState) {
    // What the game's code counts on in each controller: the parameters by name, and the states
    // that end by themselves with their lengths.
    struct Expect {
        const char* path;
        std::vector<const char*> params;
        std::vector<std::pair<const char*, float>> oneShots;  // state, length
    };
    const std::vector<Expect> all = {
        {"Anim/Child",
         {"Speed", "RunIndex", "IsCharge", "ToEat", "Win", "Dead", "EatPepper", "Vomit", "ToTable", "HammerAttack",
          "GetSpank", "GrilSpank", "Jump"},
         {{"Eat", 0.6f},
          {"ToTable", 0.5f},
          {"EatPepper", 1.2f},
          {"Vomit", 1.2f},
          {"HammerAttack", 0.4f},
          {"GetSpank", 2.0f},
          {"GrilSpank", 2.0f}}},
        {"Anim/Snake", {"Speed", "State", "ToEat", "Win", "Dead", "Jump"}, {{"Eat", 0.5f}, {"Jump", 0.6f}}},
    };
    // Goes with `all` by index, the child's states first and the snake's second, so a new entry
    // has to be added to both.
    const std::vector<std::vector<const char*>> states = {
        {"Idle", "Run", "Charge", "Eat", "ToTable", "EatPepper", "Vomit", "HammerAttack", "Win", "Dead", "GetSpank",
         "GrilSpank"},
        {"Idle", "Move", "Eat", "Win", "Dead", "Jump"}};
    for (size_t i = 0; i < all.size(); ++i) {
        const Expect& e = all[i];
        SCOPED_TRACE(e.path);
        Animator* a = Make(e.path);
        ASSERT_TRUE(a->hasController());
        EXPECT_TRUE(a->hasState("Eat"));
        EXPECT_EQ(a->currentState(), "Idle");
        for (const char* p : e.params) EXPECT_TRUE(a->hasParameter(p)) << p;
        for (const char* s : states[i]) EXPECT_TRUE(a->hasState(s)) << s;
        for (auto [state, length] : e.oneShots) {
            // play() enters the state directly, so no trigger is needed and none is left over to
            // disturb the return to Idle.
            a->play(state);
            EXPECT_FLOAT_EQ(a->stateLength(), length) << state;
            // The added 0.05 s are three frames of room for the exit. The parameters are at their
            // defaults, so Idle is not left again.
            Run(a, length + 0.05f);
            EXPECT_TRUE(a->isInState("Idle")) << state << " exits to Idle";
        }
    }
    // Any warning from loading fails the test with its own text.
    for (auto& w : Warnings()) ADD_FAILURE() << w;
}

TEST_F(AnimatorTest, AnimatorsTicksActiveAndEnabledOnes) {
    Animator* a = Make("Anim/Child", "A");
    Animator* b = Make("Anim/Child", "B");
    Animator* c = Make("Anim/Child", "C");
    EXPECT_EQ(Animators::get().count(), 3u);
    b->setEnabled(false);
    c->gameObject().setActive(false);
    // Only A is left: B is disabled, and C is on an inactive object.
    EXPECT_EQ(Animators::get().count(), 1u);
    Animators::get().tickAll(0.5f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.5f);
    EXPECT_FLOAT_EQ(b->stateTime(), 0.0f);
    EXPECT_FLOAT_EQ(c->stateTime(), 0.0f);

    b->setEnabled(true);
    Animators::get().tickAll(0.25f);
    // B takes up its time when it is enabled again and does not catch up on the 0.5 s it missed.
    EXPECT_FLOAT_EQ(a->stateTime(), 0.75f);
    EXPECT_FLOAT_EQ(b->stateTime(), 0.25f);

    GameObject::destroy(&a->gameObject());
    // destroy() alone does not remove the object yet, so the flush is needed before counting. B is
    // then the one left, as C is still inactive.
    SceneManager::get().flushDestroyed();
    EXPECT_EQ(Animators::get().count(), 1u);
    Animators::get().tickAll(0.25f);  // must not touch the destroyed one
    EXPECT_FLOAT_EQ(b->stateTime(), 0.5f);

    // The reset empties the list but leaves the components alive, so B still exists and is simply
    // no longer ticked.
    Animators::get().reset();
    EXPECT_EQ(Animators::get().count(), 0u);
    Animators::get().tickAll(0.25f);
    EXPECT_FLOAT_EQ(b->stateTime(), 0.5f);
    // Disabling takes B off a list it is no longer on, which must do nothing. Enabling then puts
    // it back once.
    b->setEnabled(false);  // after a reset: harmless
    b->setEnabled(true);
    EXPECT_EQ(Animators::get().count(), 1u);
}

TEST_F(AnimatorTest, DisableRewindsUnlessKeepStateOnDisable) {
    Animator* a = Make("Anim/Child", "A");
    Animator* b = Make("Anim/Child", "B");
    // Set before the disabling below, as that is the moment it counts.
    b->keepStateOnDisable = true;
    for (Animator* x : {a, b}) {
        x->setBool("IsCharge", true);
        x->tick(kFrame);
        // No tick follows, so the trigger is still waiting when the animator is disabled. State,
        // bool and trigger can then each be seen lost or kept.
        x->setTrigger("Jump");  // set, not consumed yet
        ASSERT_TRUE(x->isInState("Charge"));
        x->setEnabled(false);
        x->setEnabled(true);
    }
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_FALSE(a->getBool("IsCharge"));
    EXPECT_FALSE(a->isTriggerSet("Jump"));
    EXPECT_TRUE(b->isInState("Charge"));
    EXPECT_TRUE(b->getBool("IsCharge"));
    EXPECT_TRUE(b->isTriggerSet("Jump"));
}

TEST_F(AnimatorTest, SceneFilesSetTheControllerField) {
    auto doc = engine::Json::parse(R"({"name": "s", "objects": [
        {"id": 1, "name": "Kid", "components": [{"type": "Animator", "fields": {"controller": "Anim/Child"}}]},
        {"id": 2, "name": "Snake", "components": [{"type": "Animator", "fields": {"controller": "Anim/Snake"}}]}]})");
    // An empty text means the scene loaded without an error.
    ASSERT_EQ(SceneManager::get().loadSceneNow("s", doc), "");
    for (const char* name : {"Kid", "Snake"}) {
        GameObject* o = SceneManager::get().findByName(name);
        ASSERT_NE(o, nullptr);
        auto* a = o->getComponent<Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->hasState("Eat")) << name;
        EXPECT_EQ(a->typeName(), "Animator");
        // Reads the field back through the registry, by the same name the scene file sets it with.
        EXPECT_EQ(engine::ComponentRegistry::get().fieldsOf(*a)["controller"],
                  std::string("Anim/") + (std::string(name) == "Kid" ? "Child" : "Snake"));
    }
    EXPECT_EQ(Animators::get().count(), 2u);
    for (auto& w : Warnings()) ADD_FAILURE() << w;
}

TEST_F(AnimatorTest, RegisteringTwiceIsHarmless) {
    auto& r = engine::ComponentRegistry::get();
    // SetUp has registered the components once already, so these are the second and third time.
    engine::registerAnimComponents(r);
    engine::registerAnimComponents(r);
    EXPECT_TRUE(r.has("Animator"));
    auto made = r.create("Animator");
    EXPECT_NE(dynamic_cast<Animator*>(made.get()), nullptr);
}

// A three-node arm (shoulder, elbow, hand) swinging over a clip, a hand attachment below the
// animator's object.
std::shared_ptr<engine::ModelAsset> SwingingArm() {
    auto m = std::make_shared<engine::ModelAsset>();
    // The number in each node is its parent's place in this list, with -1 for none. At rest the
    // hand is at (0.6, 1, 0).
    m->nodes = {{"Shoulder", -1, {0, 1, 0}, {}, {1, 1, 1}},
                {"Elbow", 0, {0.3f, 0, 0}, {}, {1, 1, 1}},
                {"Hand", 1, {0.3f, 0, 0}, {}, {1, 1, 1}}};
    engine::AnimClip clip;
    // The clip has the name and the 1 s length of state A in kInline, the state the animator
    // starts in.
    clip.name = "A";
    clip.duration = 1;
    for (int node : {0, 1}) {
        engine::AnimChannel c;
        c.node = node;
        c.path = engine::AnimChannel::Path::Rotation;
        c.times = {0, 0.5f, 1};
        for (float deg : {0.0f, 60.0f, 0.0f}) {
            // Node 0 turns up to 60 degrees and node 1 up to 120, so the hand's place depends on
            // both joints.
            const engine::Quat q = engine::Quat::axisAngle({0, 0, 1}, deg * (node + 1));
            // A rotation key is four numbers, so the three times go with twelve values in the
            // order x, y, z, w.
            c.values.insert(c.values.end(), {q.x, q.y, q.z, q.w});
        }
        clip.channels.push_back(c);
    }
    m->clips.push_back(clip);
    return m;
}

TEST_F(AnimatorTest, AnAttachmentMovesTheSameWhetherFramesAreDrawnOrNot) {
    // Headless, only the nodes that place attachments are posed: the hand's place is the same.
    std::vector<engine::Vec3> seen[2];
    for (bool drawn : {true, false}) {
        // Clears away the first round's objects, so both rounds start from the same empty scene.
        engine::Application::resetEngineState();
        engine::DynamicMesh::setDrawn(drawn);
        Animator* a = Make("");
        ASSERT_TRUE(a->setControllerJson(engine::Json::parse(kInline), "inline"));
        // The object has the name of the arm's last node and lies below the animator, and it is in
        // place before the model is set.
        GameObject* hand = SceneManager::get().createObject("Hand", &a->transform());
        a->setModel(SwingingArm());
        // 40 frames end at about 0.67 s, when the shoulder is on its way back at some 40 degrees.
        // After a whole second the arm would be where it began, and the check that it swings would
        // fail.
        for (int i = 0; i < 40; ++i) {
            a->tick(kFrame);
            seen[drawn].push_back(hand->transform().localPosition());
        }
    }
    // The flag is shared by the whole process, so it is put back to drawing for the tests that
    // follow.
    engine::DynamicMesh::setDrawn(true);
    ASSERT_EQ(seen[0].size(), seen[1].size());
    EXPECT_GT(engine::Vec3::distance(seen[1].front(), seen[1].back()), 0.05f) << "the arm swings";
    // Compared for equality, not nearness: both ways have to do the same arithmetic for the hand,
    // or play without drawing would drift from play with it.
    for (size_t i = 0; i < seen[0].size(); ++i) EXPECT_EQ(seen[0][i], seen[1][i]) << "frame " << i;
}

}  // namespace
