// Timed buffs and how they stack, the pick-ups and who may take them, and the spawn points that
// lay them out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/BuffableEntity.h"
#include "characters/ChildControl.h"
#include "characters/CreateBuffPoint.h"
#include "characters/MovementComponent.h"
#include "characters/ScriptableBuff.h"
#include "characters/SnackControl.h"
#include "characters/TimedBuff.h"
#include "characters/TriggerBuff.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {

// A scene comes either from LoadRoom, which lays out templates, or from LoadPoints, which builds
// spawn points as JSON. The tests then run frames and compare the live objects with what the event
// log recorded. Tests with a table of cases call SetUp and TearDown themselves around each case,
// so a buff, a pick-up or a log count from one row doesn't reach the next.
class BuffsTest : public RoomFixture {
protected:
    // Sets the pace and then sends the start message. A point without refresh needs the start of
    // the match, while the tests of refreshing points set the pace alone.
    void Play() {
        GameManager::Instance()->SetGameSpeed(1.0f);
        Messenger::Broadcast(ConstDefine::Listener::StartGame);
    }
    // Totals over the whole log kept so far, not since the last call, so an expected count covers
    // everything the test has done up to then.
    static int Count(const std::string& type, const std::string& op) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == type && r["op"] == op) ++n;
        return n;
    }
    static std::vector<engine::GameObject*> Pickups() {
        std::vector<engine::GameObject*> out;
        // An object marked for destruction can still be in the scene's list for a while. Leaving
        // it out means a pick-up just taken no longer counts as lying there. The pointers stay
        // owned by the scene and are good only until the object goes.
        for (const auto& o : engine::SceneManager::get().activeScene().objects())
            if (o->getComponent<TriggerBuff>() && !o->isDestroying()) out.push_back(o.get());
        return out;
    }
    /// A spawn point of the speed boost, refreshing every `refresh` seconds (0: once at the start).
    static engine::Json Point(const std::string& name, float x, float refresh) {
        // The extra level of braces makes "components" and "ShowBuffList" arrays of one entry
        // each. All points lie at z = -3 and differ in x alone.
        return {{"name", name},
                {"position", {x, 0, -3}},
                {"components",
                 {{{"type", "CreateBuffPoint"},
                   {"fields",
                    {{"refreshTime", refresh},
                     {"ShowBuffList", {{{"buff", {{"template", "Buffs/SpeedPickup"}}}, {"canShow", true}}}}}}}}}};
    }
    void LoadPoints(const std::vector<engine::Json>& points) {
        using engine::Json;
        // Switched on before the load, so that Count can also find records written while the scene
        // starts.
        engine::EventLog::get().keepInMemory(true);
        Json objects = Json::array();
        // The tests set the pace through GameManager::Instance(), so the scene must hold a
        // manager. It takes id 1 and the points follow from 2: three points get 2, 3 and 4.
        objects.push_back({{"id", 1}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
        int id = 2;
        // Taken by value because the id is written into it; the caller's list stays as it was.
        for (Json p : points) {
            p["id"] = id++;
            objects.push_back(p);
        }
        LoadScene("points", objects);
        // One frame passes before the test takes over, so the seconds a test counts begin with the
        // points already in the scene.
        RunFrames(1);
    }
};

// --- timed buffs ------------------------------------------------------------------------------

TEST_F(BuffsTest, ASpeedBuffTakenTwiceStacksByItsRuleAndFallsBackExactlyAtItsEnd) {
    // The buff lasts 5 s and adds 0.5 to a speed of 1. With the second taken at 2 s, Reset ends at
    // 2 + 5 = 7, Keep at 5 and Add at 5 + 5 = 10. The speed after two is 1.5 when the effect
    // counts once and 2.0 when it stacks.
    struct Case {
        const char* what;
        bool stacked;
        DurationStackedType rule;
        float speedAfterTwo;
        float endsAt;  // seconds after the first, which came 2 s before the second
    } cases[] = {
        {"once, time restarted", false, DurationStackedType::Reset, 1.5f, 7},
        {"once, time kept", false, DurationStackedType::Keep, 1.5f, 5},
        {"once, time added", false, DurationStackedType::Add, 1.5f, 10},
        {"twice, time added: both steps go at once", true, DurationStackedType::Add, 2.0f, 10},
        {"twice, time restarted", true, DurationStackedType::Reset, 2.0f, 7},
    };
    for (const Case& c : cases) {
        SetUp();
        LoadRoom({{"Characters/Snake", "S", {0, 0, 0}, 0}});
        auto* s = Get<SnackControl>("S");
        auto* entity = s->gameObject().getComponent<BuffableEntity>();
        auto* move = s->moveComp();
        ASSERT_TRUE(entity && move) << "the snake template takes buffs";
        // Built by hand so that the numbers don't depend on an asset. Both timed buffs come from
        // this one definition, which lives until after the case's TearDown.
        ScriptableSpeedBuff def;
        def.name = "test";
        def.Duration = 5;
        def.durationStackedType = c.rule;
        def.IsEffectStacked = c.stacked;
        def.SpeedIncrease = 0.5f;
        entity->AddBuff(def.InitializeBuff(&s->gameObject()));
        EXPECT_FLOAT_EQ(move->MovementSpeed, 1.5f) << c.what;
        RunSeconds(2.0f);
        // This makes a second timed buff, but from the same definition, so the entity folds it
        // into the one running instead of keeping two.
        entity->AddBuff(def.InitializeBuff(&s->gameObject()));
        EXPECT_EQ(entity->RunningCount(), 1u) << c.what << ": one buff a definition";
        EXPECT_FLOAT_EQ(move->MovementSpeed, c.speedAfterTwo) << c.what;
        // Two seconds have already run, so this stops 0.05 s short of the end and the next step
        // passes it by 0.05 s. For an end at 7 s the checks fall at 6.95 and 7.05.
        RunSeconds(c.endsAt - 2.0f - 0.05f);
        EXPECT_FLOAT_EQ(move->MovementSpeed, c.speedAfterTwo) << c.what << ": still running just before its end";
        RunSeconds(0.1f);
        // Compared exactly, not within a float tolerance: a remainder left by adding and taking
        // away the increase would add up over many buffs.
        EXPECT_EQ(move->MovementSpeed, 1.0f) << c.what << ": back to exactly where it was";
        EXPECT_EQ(entity->RunningCount(), 0u) << c.what;
        TearDown();
    }
    // The last case has torn the fixture down and gtest calls TearDown once more after the body,
    // so it needs something set up to take down.
    SetUp();
}

TEST_F(BuffsTest, ABuffAssetIsReadOnceARunAndABadOneIsNone) {
    const ScriptableBuff* a = ScriptableBuff::Load("Buffs/SpeedBuff");
    ASSERT_NE(a, nullptr);
    // The same address comes back, so callers share one definition, and changing it would change
    // it for all of them.
    EXPECT_EQ(a, ScriptableBuff::Load("Buffs/SpeedBuff"));
    EXPECT_EQ(a->name, "Buffs/SpeedBuff");
    EXPECT_GT(a->Duration, 0);
    EXPECT_NE(dynamic_cast<const ScriptableSpeedBuff*>(a), nullptr);
    // This path names something that exists but isn't a buff. It gives null just like a missing
    // one, so a caller has one failure to check for.
    EXPECT_EQ(ScriptableBuff::Load("Buffs/HammerPickup"), nullptr) << "a template is no buff";
    EXPECT_EQ(ScriptableBuff::Load("Buffs/Missing"), nullptr);
}

// --- taking pick-ups --------------------------------------------------------------------------

TEST_F(BuffsTest, OnlyThePlayersCharacterTakesAPickUpAndOnlyOneMeantForIt) {
    // Two conditions must both hold: the character is the player's, and the pick-up suits its
    // kind. Weapons go to children, peppers to snakes, and the speed boost to either. The computer
    // rows use pick-ups their kind could take, so the player flag alone decides them.
    struct Case {
        const char* what;
        const char* pickup;
        const char* character;
        bool player;
        bool taken;
    } cases[] = {
        {"the player's child takes a weapon", "Buffs/BatPickup", "Characters/Child", true, true},
        {"a computer child leaves it", "Buffs/BatPickup", "Characters/Child", false, false},
        {"the player's snake leaves a weapon", "Buffs/HammerPickup", "Characters/Snake", true, false},
        {"the player's snake takes a pepper", "Buffs/PepperPickup", "Characters/Snake", true, true},
        {"the player's child leaves a pepper", "Buffs/PepperPickup", "Characters/Child", true, false},
        {"the player's snake takes a speed boost", "Buffs/SpeedPickup", "Characters/Snake", true, true},
        {"the player's child takes a speed boost", "Buffs/SpeedPickup", "Characters/Child", true, true},
        {"a computer snake leaves it", "Buffs/SpeedPickup", "Characters/Snake", false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The character starts about 4 m away, clear of the pick-up, so nothing is taken before
        // the player flag is set and the first frames have run.
        LoadRoom({{c.pickup, "Pickup", {0, 0, 0}, 0}, {c.character, "Who", {3, 0, 3}, 0}});
        auto* who = Get<BaseControl>("Who");
        if (c.player) who->IsLocalPlayer.SetValue(true);
        GameManager::Instance()->SetGameSpeed(1.0f);
        RunFrames(2);
        // With the agent on, navigation could move the character away from the spot set by hand.
        who->SetAgentEnabled(false);
        who->transform().setPosition({0.1f, 0, 0});  // walks into it
        // Leaves time for the touch to be noticed and for the taken object to leave the scene,
        // since the next check looks it up by name.
        RunFrames(3);
        const bool gone = Obj("Pickup") == nullptr;
        EXPECT_EQ(gone, c.taken) << c.what;
        EXPECT_EQ(Count("pickup", "take"), c.taken ? 1 : 0) << c.what;
        // The checks below are about what a taken pick-up does, so a case where it stays is
        // finished here, after its own TearDown.
        if (!c.taken) {
            TearDown();
            continue;
        }
        const std::string p = c.pickup;
        if (p == "Buffs/BatPickup") {
            auto* child = static_cast<ChildControl*>(who);
            EXPECT_TRUE(child->IsHammer().Value()) << c.what;
            EXPECT_EQ(child->WeapomType().Value(), EWeapon::BaseBallBar) << c.what;
        } else if (p == "Buffs/PepperPickup") {
            // With a health of 2 a snake survives one bite, which takes it down to 1.
            EXPECT_EQ(who->PlayerHealth, 2) << c.what;
        } else {
            EXPECT_FLOAT_EQ(who->moveComp()->MovementSpeed, 1.5f) << c.what;
            EXPECT_EQ(Count("buff", "start"), 1) << c.what;
        }
        TearDown();
    }
    SetUp();
}

TEST_F(BuffsTest, APickUpWithALifetimeVanishesEvenWhileTheMatchIsHeld) {
    LoadRoom({{"Buffs/PepperPickup", "Pickup", {0, 0, 0}, 0}});
    Obj("Pickup")->getComponent<TriggerBuff>()->LifeTime = 2;
    // The lifetime is read on the pick-up's first frame, which has passed: a fresh one.
    auto* made = engine::SceneManager::get().instantiate("Buffs/PepperPickup");
    made->getComponent<TriggerBuff>()->LifeTime = 2;
    // Both pick-ups come from the same template, so a name of its own lets Obj tell this one from
    // the first.
    made->setName("Timed");
    GameManager::Instance()->SetGameSpeed(0.0f);
    // The pace is 0, yet the 2 s lifetime runs: still there at 1.9 s and gone at 2.1 s. It doesn't
    // follow the game clock as a spawn point's refresh does.
    RunSeconds(1.9f);
    EXPECT_NE(Obj("Timed"), nullptr);
    RunSeconds(0.2f);
    EXPECT_EQ(Obj("Timed"), nullptr);
    EXPECT_NE(Obj("Pickup"), nullptr) << "the other lies until taken";
    EXPECT_EQ(Count("pickup", "expire"), 1);
}

// --- spawn points -----------------------------------------------------------------------------

TEST_F(BuffsTest, ARefreshingPointWaitsSixSecondsOfRunningGameTime) {
    LoadPoints({Point("P", 0, 6)});
    GameManager::Instance()->SetGameSpeed(0.0f);
    // Longer than the 6 s refresh, so a clock that ignored the pace would have spawned by now. The
    // wait then starts from nothing: none at 5.9 s, one at 6.1 s.
    RunSeconds(10.0f);
    EXPECT_TRUE(Pickups().empty()) << "the clock stands while the pace is 0";
    GameManager::Instance()->SetGameSpeed(1.0f);
    RunSeconds(5.9f);
    EXPECT_TRUE(Pickups().empty());
    RunSeconds(0.2f);
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(Pickups()[0]->transform().position(), (Vec3{0, 0, -3}));
}

TEST_F(BuffsTest, NeverMoreThanTwoPickUpsAndABlockedPointTriesAgainLater) {
    // All three clocks run out together at 6 s, and the limit of two is shared between the points,
    // so one of them has to go without.
    LoadPoints({Point("A", -2, 6), Point("B", 0, 6), Point("C", 2, 6)});
    GameManager::Instance()->SetGameSpeed(1.0f);
    auto point = [&](const char* n) { return Obj(n)->getComponent<CreateBuffPoint>(); };
    RunSeconds(6.1f);
    EXPECT_EQ(Pickups().size(), 2u);
    // The manager's own count must agree with the objects really lying in the scene, as the limit
    // holds for the match and not for one point.
    EXPECT_EQ(GameManager::Instance()->pickUps().alive, 2);
    EXPECT_EQ(point("C")->curBuff(), nullptr) << "the third is blocked";
    // A's pick-up is taken at 8 s; C's clock, restarted at 6 s, runs out at 12 s.
    RunSeconds(1.9f);
    // Destroying the object stands in for a character taking it. That frees a place and starts A's
    // clock again at 8 s, but C doesn't get the place at once.
    engine::GameObject::destroy(point("A")->curBuff());
    // The time is now 11.9 s, just before C's next try. The step after it reaches 12.2 s, and the
    // last one 14.2 s, past A's try at 8 + 6 = 14.
    RunSeconds(3.9f);
    EXPECT_EQ(point("C")->curBuff(), nullptr);
    RunSeconds(0.3f);
    EXPECT_NE(point("C")->curBuff(), nullptr) << "C tries again 6 s later";
    EXPECT_EQ(Pickups().size(), 2u);
    RunSeconds(2.0f);
    EXPECT_EQ(point("A")->curBuff(), nullptr) << "A's own try at 14 s finds two lying";
    EXPECT_EQ(Pickups().size(), 2u);
    EXPECT_EQ(Count("pickup", "spawn"), 3);
}

TEST_F(BuffsTest, APointWithoutRefreshSpawnsOnceWhenTheMatchStarts) {
    LoadPoints({Point("Once", 0, 0)});
    RunSeconds(1.0f);
    EXPECT_TRUE(Pickups().empty());
    Play();
    RunFrames(1);
    ASSERT_EQ(Pickups().size(), 1u);
    engine::GameObject::destroy(Pickups()[0]);
    // Long enough for three refreshes of 6 s, so a point that started its clock again after losing
    // its pick-up would show here.
    RunSeconds(20.0f);
    EXPECT_TRUE(Pickups().empty());
    EXPECT_EQ(Count("pickup", "spawn"), 1);
}

}  // namespace
