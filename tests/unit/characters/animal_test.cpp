// The animal: its bite's reach, a long snake eaten one part a bite, the pepper bite, breaking a
// breakable piece at the end of a charge, biting a snake's holder open, and the bottle trap.
#include <gtest/gtest.h>

#include <string>

#include "characters/AnimalControl.h"
#include "characters/BeEatEffect.h"
#include "characters/BreakObjects.h"
#include "characters/CanBreakObject.h"
#include "characters/ChildAI.h"
#include "characters/FurnitureTag.h"
#include "characters/SnackControl.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {

// Drives a loaded room frame by frame and judges the result mostly from the event log. Its
// counting helpers read every record the log holds, so a count means something only if the log
// starts empty. That is why a test with several cases wraps each one in its own SetUp and
// TearDown. Characters are usually held, then moved into place, and the pace is set last, so that
// the first frame that counts begins from known distances.
class AnimalTest : public RoomFixture {
protected:
    void Play() { GameManager::Instance()->SetGameSpeed(1.0f); }
    static int Bus(const std::string& name) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "bus" && r["name"] == name) ++n;
        return n;
    }
    static int Records(const std::string& type, const std::string& op) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == type && r["op"] == op) ++n;
        return n;
    }
    // Takes the first result record. An empty string means that the match is still undecided,
    // which the bottle test relies on to show that the fail comes late.
    static std::string Outcome() {
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "result") return r["outcome"];
        return "";
    }
    // With its agent off, a character stays where setPosition puts it instead of walking on. Call
    // it before moving the character.
    static void Hold(BaseControl* c) { c->SetAgentEnabled(false); }
};

TEST_F(AnimalTest, ItBitesASnakeWithinItsReachIn3D) {
    // The two distances lie just inside and just outside the limit of 0.8, so a small change of
    // the reach fails one of them.
    for (float d : {0.79f, 0.81f}) {
        SetUp();
        LoadRoom({{"Characters/Cat", "Cat", {0, 0, 0}, 0}, {"Characters/Snake", "S", {3, 0, 3}, 0}});
        auto* s = Get<SnackControl>("S");
        Hold(s);
        // The snake is loaded about 4.2 away and brought near only once it is held. The cat stands
        // at the origin, so d is the whole distance between them.
        s->transform().setPosition({0, 0, d});
        Play();
        RunFrames(1);
        EXPECT_EQ(!s->gameObject().activeSelf(), d < 0.8f) << d;
        EXPECT_EQ(Bus("EatSnake"), d < 0.8f ? 1 : 0) << d;
        TearDown();
    }
    // The framework calls TearDown once more after the body. The loop has already torn down its
    // last case, so this gives that call something to end.
    SetUp();
}

TEST_F(AnimalTest, ALongSnakeLosesAPartABiteAndIsEatenOnTheThird) {
    LoadRoom({{"Characters/Cat", "Cat", {0, 0, 0}, 0}, {"Characters/SnakeLong", "Long", {3, 0, 3}, 0}});
    auto* s = Get<SnackControl>("Long");
    auto* fx = s->gameObject().getComponent<BeEatEffect>();
    ASSERT_FALSE(fx->OneEat);
    ASSERT_EQ(fx->bodyParts.size(), 3u);
    Hold(s);
    s->transform().setPosition({0, 0, 0.5f});
    Play();
    int hidden = 0;
    // Gives up after 240 frames, so a snake that is never eaten fails the checks below instead of
    // hanging the test. The highest number of parts hidden at once is kept, since the last frame
    // alone may not show it.
    for (int f = 0; f < 60 * 4 && s->gameObject().activeSelf(); ++f) {
        RunFrames(1);
        int now = 0;
        for (auto& p : fx->bodyParts) now += p->activeSelf() ? 0 : 1;
        hidden = std::max(hidden, now);
    }
    EXPECT_EQ(hidden, 2) << "two bites, two parts";
    EXPECT_FALSE(s->gameObject().activeSelf()) << "the third bite eats it";
    // Just the bites that cost a part are logged as bites. The third is logged as EatSnake, so
    // three bites give 2 and 1.
    EXPECT_EQ(Records("animal", "bite"), 2);
    EXPECT_EQ(Bus("EatSnake"), 1);
    EXPECT_FALSE(s->BeEat) << "an animal's meal is not marked eaten by a child";
    EXPECT_NEAR(Get<AnimalControl>("Cat")->GetFatValue(), 33.33f, 1e-3f);
}

TEST_F(AnimalTest, APepperedBiteIsSpentWithFireAndTheAnimalRestsLonger) {
    LoadRoom({{"Characters/Cat", "Cat", {0, 0, 0}, 0}, {"Characters/Snake", "S", {3, 0, 3}, 0}});
    auto* cat = Get<AnimalControl>("Cat");
    auto* s = Get<SnackControl>("S");
    Hold(s);
    // Health 2 is what a pepper pick-up gives a snake. The bite takes one point off and leaves the
    // snake alive at 1.
    s->PlayerHealth = 2;
    s->SetDirtyMat();  // dirty too: an animal neither vomits nor cleans
    Play();
    // Called directly, so the bite's moment is known. The snake stays at (3, 0, 3), out of the
    // cat's own reach, and no second bite disturbs the timing.
    cat->EatSnake(s);
    EXPECT_EQ(s->PlayerHealth, 1);
    EXPECT_TRUE(s->IsDirty);
    RunFrames(1);
    EXPECT_EQ(cat->GetAnimState(), "EatPepper");
    RunSeconds(0.3f);
    EXPECT_NE(engine::SceneManager::get().findByName("FireEffect"), nullptr);
    EXPECT_FALSE(cat->AgentEnabled());
    // One frame, 0.3 s and 1.0 s add up to just over 1.3 s, past the 1.25 s of rest.
    RunSeconds(1.0f);
    EXPECT_EQ(engine::SceneManager::get().findByName("FireEffect"), nullptr);
    EXPECT_TRUE(cat->AgentEnabled()) << "back after 1.25 s";
}

TEST_F(AnimalTest, ACatCountsAmongTheChildrenForItsChargeBarAndIsTheLastChildCreated) {
    LoadRoom({{"Characters/Child", "Kid", {-2, 0, 0}, 0}, {"Characters/Cat", "Cat", {2, 0, 0}, 0}});
    // The child loaded first comes before it in the same numbering, so the cat gets 1. Load order
    // matters here.
    EXPECT_EQ(Get<AnimalControl>("Cat")->ChildIndex, 1);
    EXPECT_EQ(GameManager::Instance()->childPlayer(), Get<BaseControl>("Cat"));
    EXPECT_FLOAT_EQ(Get<AnimalControl>("Cat")->eatTime, 0.8f);
}

TEST_F(AnimalTest, AChargedBreakablePieceBreaksInsteadOfGoingOverAndNobodyPausesForIt) {
    // The plain table is the control: the same charge sends out ChargeObject and leaves it
    // standing. That message is what freezes computer children, so its absence for the breakable
    // table means that nobody pauses.
    for (const char* table : {"Furniture/TableBreakable", "Furniture/Table"}) {
        SetUp();
        LoadRoom({{table, "Table", {0, 0, 0}, 0}, {"Characters/Cat", "Cat", {0, 0, 1.5f}, 180}});
        auto* cat = Get<AnimalControl>("Cat");
        Hold(cat);
        cat->transform().setPosition({0, 0, 0.85f});
        // Turned by 180 degrees, the cat at z 0.85 faces the table at the origin.
        cat->transform().setEulerAngles({0, 180, 0});
        Play();
        RunSeconds(2.0f);  // 1.2 s of charge, then the break 0.4 s later
        const bool breakable = std::string(table) == "Furniture/TableBreakable";
        EXPECT_EQ(Bus("ChargeObject"), breakable ? 0 : 1) << table;
        EXPECT_EQ(Records("prop", "break"), breakable ? 1 : 0) << table;
        EXPECT_EQ(Obj("Table") == nullptr, breakable) << table;
        TearDown();
    }
    SetUp();
}

TEST_F(AnimalTest, ACutterBitesAJarOpenAndTheSnakeInItIsEatenWithTheJar) {
    LoadRoom({{"Characters/CatCutter", "Cat", {0, 0, 0}, 0}, {"Props/SnakeJar", "Jar", {0, 0, 0.6f}, 0}});
    // Looked up while the jar still stands, and not read again after the break, when the jar it
    // hangs under is gone.
    auto* snake = Obj("Jar")->transform().find("JarSnake")->gameObject().getComponent<SnackControl>();
    ASSERT_NE(snake, nullptr);
    Play();
    RunFrames(1);
    EXPECT_EQ(Bus("EatSnake"), 0) << "the jar first";
    EXPECT_TRUE(snake->gameObject().activeSelf());
    // The break comes 0.4 s after the bite, so 0.45 s is just enough to see the jar broken and the
    // snake eaten in the same step.
    RunSeconds(0.45f);
    EXPECT_EQ(Records("prop", "break"), 1);
    EXPECT_EQ(Bus("EatSnake"), 1);
    EXPECT_EQ(GameManager::Instance()->LiveSnakeCount(), 0) << "counted eaten at once";
    EXPECT_EQ(Obj("Jar"), nullptr);
}

TEST_F(AnimalTest, BitingTheBottleFrightensTheAnimalOffAndFailsTheMatch) {
    LoadRoom({{"Characters/CatCutter", "Cat", {0, 0, 0}, 0},
              {"Props/BottleJar", "Jar", {0, 0, 0.6f}, 0},
              {"Characters/Snake", "S", {4, 0, 4}, 0}});
    // Held about 5.7 from the cat, this snake cannot be bitten, so the EatSnake count of 0 speaks
    // for the bottle alone.
    Hold(Get<BaseControl>("S"));
    Get<BaseControl>("Cat")->IsLocalPlayer.SetValue(true);
    Play();
    RunFrames(1);
    RunSeconds(0.45f);
    EXPECT_EQ(Records("animal", "bottle"), 1);
    EXPECT_EQ(Bus("EatSnake"), 0) << "a bottle is nobody's meal";
    auto* cat = Get<AnimalControl>("Cat");
    EXPECT_TRUE(cat->IsFrightened());
    // The running time is now about 1.45 s, then 2.05 s and 2.55 s after the next two waits. The
    // result must be missing at the second of these and there at the third.
    RunSeconds(1.0f);
    EXPECT_FALSE(cat->AgentEnabled()) << "the bite's rest ending does not set it walking";
    RunSeconds(0.6f);
    EXPECT_EQ(cat->GetAnimState(), "Fear");
    EXPECT_EQ(Outcome(), "");
    RunSeconds(0.5f);
    EXPECT_FALSE(cat->Model()->gameObject().activeSelf()) << "flown off";
    EXPECT_EQ(Outcome(), "fail") << "about 2.4 s after the bite";
}

TEST_F(AnimalTest, WithoutCanFatItsShapeStaysWhileItsFatnessGrows) {
    LoadRoom({{"Characters/Cat", "Cat", {0, 0, 0}, 0}});
    auto* cat = Get<AnimalControl>("Cat");
    cat->canFat = false;
    cat->SetFatValue(50);
    // Leaves time for a gradual change of shape to show. The fatness is stored at once, while
    // tempValue must not follow it.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(cat->GetFatValue(), 50);
    EXPECT_FLOAT_EQ(cat->tempValue, 0);
}

TEST_F(AnimalTest, AComputerCatHuntsTheSnakesOfTheRoom) {
    LoadRoom({{"Characters/Cat", "Cat", {-3, 0, -3}, 0}, {"Characters/Snake", "S", {3, 0, 3}, 0}});
    Hold(Get<BaseControl>("S"));
    // Unlike Play, this starts the match itself, and the cat has a ChildAI afterwards without the
    // test adding one. It has to cover about 7.7 of the 8.5 between them within 6 s.
    GameManager::Instance()->GameStart();
    RunSeconds(6.0f);
    EXPECT_NE(Get<BaseControl>("Cat")->gameObject().getComponent<ChildAI>(), nullptr);
    EXPECT_EQ(Bus("EatSnake"), 1);
}

}  // namespace
