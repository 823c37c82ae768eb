/*
 * Tests a static event bus on which listeners are kept under a name and an argument signature, and
 * a broadcast calls the matching ones in the order they were added. Listeners write to one global
 * call list, which the tests compare with the expected sequence. The fixture empties the bus, the
 * call list and the log around each test, since all three outlive a single test. Further tests
 * cover callback identity, changes to the list during a broadcast, exceptions, and the JSON record
 * each broadcast leaves.
 */
#include "core/Messenger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ConstDefine.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"

namespace {

// Stands in for a game object: the log shows it by what name() returns.
struct Actor {
    std::string n;
    const std::string& name() const { return n; }
};

// Global because FreePing and the lambdas without captures have no object to record into.
std::vector<std::string> g_calls;

// A listening script: every method records "<its name>.<method>".
struct Script {
    std::string id;
    void OnPing() { g_calls.push_back(id + ".ping"); }
    void OnOther() { g_calls.push_back(id + ".other"); }
    void OnCoins(int n) { g_calls.push_back(id + ".coins " + std::to_string(n)); }
    void OnEat(Actor* eater, Actor* eaten) { g_calls.push_back(id + ".eat " + eater->n + ">" + eaten->n); }
    // Only y of the vector is recorded, cut to a whole number, so {0, 1, 0} ends the entry with 1.
    void OnCharge(int index, bool on, const engine::Vec3& at) {
        g_calls.push_back(id + ".charge " + std::to_string(index) + (on ? " on " : " off ") +
                          std::to_string(int(at.y)));
    }
    void OnConstPing() const { g_calls.push_back(id + ".const"); }
    // Records nothing, so the call list shows just the listeners that ran to their end.
    void Throw() { throw std::runtime_error("listener failed"); }
};

void FreePing() { g_calls.push_back("free.ping"); }

// Each case starts and ends with an empty bus, an empty call record and the log off.
struct MessengerTest : ::testing::Test {
    // Callbacks refer to these objects by address while the bus is static, so the listeners must
    // be cleared before the fixture goes.
    Script a{"a"}, b{"b"}, c{"c"};
    Actor child{"Child"}, snake{"Snake_1"};

    void SetUp() override {
        Messenger::ClearAllDelegate();
        g_calls.clear();
    }
    void TearDown() override {
        // Drops the addresses of this fixture's scripts, and switches recording off so that later
        // tests start without old records.
        Messenger::ClearAllDelegate();
        engine::EventLog::get().keepInMemory(false);
        engine::EventLog::get().clearRecords();
    }
    // Builds a new callback on each call. Removal with it still works, because callbacks compare
    // by object and method and not by instance.
    static Callback<> Ping(Script& s) { return Callback<>::Bind(&s, &Script::OnPing); }
};

using Calls = std::vector<std::string>;

TEST_F(MessengerTest, BroadcastReachesOnlyListenersOfTheSameSignature) {
    Messenger::AddListener("EatSnake", &a, &Script::OnEat);
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing. The
        // listener's signature is the template argument list of each Broadcast, not the number of
        // values at hand.
        void (*send)(Actor*, Actor*);
        Calls expected;
    };
    const Case cases[] = {
        {"two actors",
         [](Actor* x, Actor* y) { Messenger::Broadcast<Actor*, Actor*>("EatSnake", x, y); },
         {"a.eat Child>Snake_1"}},
        {"one argument", [](Actor* x, Actor*) { Messenger::Broadcast<Actor*>("EatSnake", x); }, {}},
        {"none", [](Actor*, Actor*) { Messenger::Broadcast("EatSnake"); }, {}},
        {"other types", [](Actor*, Actor*) { Messenger::Broadcast<int, int>("EatSnake", 1, 2); }, {}},
        {"unknown name", [](Actor* x, Actor* y) { Messenger::Broadcast<Actor*, Actor*>("eatsnake", x, y); }, {}},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        g_calls.clear();
        // A broadcast with the wrong signature or an unknown name is quietly unheard; only adding
        // or removing with the wrong signature throws.
        EXPECT_NO_THROW(cs.send(&child, &snake));
        EXPECT_EQ(g_calls, cs.expected);
    }
}

TEST_F(MessengerTest, ArgumentsArriveInOrder) {
    Messenger::AddListener(ConstDefine::Listener::ChargeState, &a, &Script::OnCharge);
    // The two forms, object with method or a ready-made callback, register in the same way.
    Messenger::AddListener(ConstDefine::Listener::AddCoinValue, Callback<int>::Bind(&b, &Script::OnCoins));
    Messenger::Broadcast<int, bool, engine::Vec3>(ConstDefine::Listener::ChargeState, 2, true, {0, 1, 0});
    Messenger::Broadcast<int>(ConstDefine::Listener::AddCoinValue, -25);
    EXPECT_EQ(g_calls, (Calls{"a.charge 2 on 1", "b.coins -25"}));
}

TEST_F(MessengerTest, AddingAnotherSignatureFailsAndKeepsTheListeners) {
    Messenger::AddListener("StartGame", Ping(a));
    // The first listener fixes the name's signature as empty, so both adding and removing a
    // Callback<int> throw. The broadcast below shows that the listener already there survives both
    // failures.
    EXPECT_THROW(Messenger::AddListener("StartGame", Callback<int>::Bind(&b, &Script::OnCoins)),
                 Messenger::TypeMismatchException);
    EXPECT_THROW(Messenger::RemoveListener("StartGame", Callback<int>::Bind(&a, &Script::OnCoins)),
                 Messenger::TypeMismatchException);
    Messenger::Broadcast("StartGame");
    EXPECT_EQ(g_calls, (Calls{"a.ping"}));
}

TEST_F(MessengerTest, RemovingTheLastListenerFreesTheName) {
    Messenger::AddListener("X", Ping(a));
    Messenger::RemoveListener("X", Ping(a));  // a fresh callback naming the same method
    // Possible only because the name forgot its signature together with its last listener. The
    // broadcast without arguments then finds nobody, and the one with an int is heard.
    Messenger::AddListener("X", Callback<int>::Bind(&b, &Script::OnCoins));
    Messenger::Broadcast("X");
    Messenger::Broadcast<int>("X", 3);
    EXPECT_EQ(g_calls, (Calls{"b.coins 3"}));
}

TEST_F(MessengerTest, DoubleAddIsCalledTwiceAndRemovedTwice) {
    Messenger::AddListener("X", Ping(a));
    // Adding does not look for duplicates: two entries mean two calls, and each removal takes out
    // one of them.
    Messenger::AddListener("X", Ping(a));
    Messenger::Broadcast("X");
    EXPECT_EQ(g_calls, (Calls{"a.ping", "a.ping"}));

    Messenger::RemoveListener("X", Ping(a));
    g_calls.clear();
    Messenger::Broadcast("X");
    EXPECT_EQ(g_calls, (Calls{"a.ping"}));

    Messenger::RemoveListener("X", Ping(a));
    g_calls.clear();
    Messenger::Broadcast("X");
    EXPECT_TRUE(g_calls.empty());
    // The second removal emptied the list, so the name is free to take another signature.
    EXPECT_NO_THROW(Messenger::AddListener("X", Callback<int>::Bind(&a, &Script::OnCoins)));
}

TEST_F(MessengerTest, RemovalMatchesMethodAndObjectAndTakesTheLastOccurrence) {
    Messenger::AddListener("X", Ping(a));
    Messenger::AddListener("X", Ping(b));
    Messenger::AddListener("X", Ping(a));
    Messenger::AddListener("X", Callback<>::Bind(&a, &Script::OnOther));

    // Removals that match nothing are ignored, whether it is the name, the object or the method
    // that differs.
    Messenger::RemoveListener("Y", Ping(a));                                 // unknown name
    Messenger::RemoveListener("X", Ping(c));                                 // other object
    Messenger::RemoveListener("X", Callback<>::Bind(&b, &Script::OnOther));  // other method
    Messenger::RemoveListener("X", Callback<>::Bind(&c, &Script::OnOther));
    Messenger::Broadcast("X");
    EXPECT_EQ(g_calls, (Calls{"a.ping", "b.ping", "a.ping", "a.other"}));

    // The list is a, b, a, other. Taking the last a leaves a, b, other; taking the first would
    // have left b, a, other, which the order checked below tells apart.
    Messenger::RemoveListener("X", Ping(a));
    g_calls.clear();
    Messenger::Broadcast("X");
    EXPECT_EQ(g_calls, (Calls{"a.ping", "b.ping", "a.other"}));
}

// Its virtual table and field take up room in Mixed ahead of Script, so a Script pointer to a
// Mixed differs in address from the Mixed pointer.
struct Base {
    virtual ~Base() = default;
    int pad = 0;
};
struct Mixed : Base, Script {};

TEST_F(MessengerTest, CallbackIdentity) {
    Mixed m;
    m.id = "m";
    // The conversion shifts the address to the Script part. A callback bound through either
    // pointer must still compare equal, or removing through the other one would fail.
    Script* asScript = &m;
    struct Case {
        const char* what;
        Callback<> x, y;
        bool equal;
    };
    int key1 = 0, key2 = 0;
    // For Make only the key decides: the two callbacks on key1 are equal although their bodies
    // differ, and two empty bodies on different keys are not.
    const Case cases[] = {
        {"same method, same object", Ping(a), Ping(a), true},
        {"same method, other object", Ping(a), Ping(b), false},
        {"other method, same object", Ping(a), Callback<>::Bind(&a, &Script::OnOther), false},
        {"const method", Callback<>::Bind(&a, &Script::OnConstPing), Callback<>::Bind(&a, &Script::OnConstPing), true},
        {"one object through two pointers", Callback<>::Bind(&m, &Script::OnPing),
         Callback<>::Bind(asScript, &Script::OnPing), true},
        {"free function", Callback<>::Free(&FreePing), Callback<>::Free(&FreePing), true},
        {"free against member", Callback<>::Free(&FreePing), Ping(a), false},
        {"same key", Callback<>::Make(&key1, [] {}), Callback<>::Make(&key1, [] { FreePing(); }), true},
        {"other key", Callback<>::Make(&key1, [] {}), Callback<>::Make(&key2, [] {}), false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        EXPECT_EQ(cs.x == cs.y, cs.equal);
    }

    // Equality alone does not show that the calls arrive, so each kind is also invoked once,
    // including the method reached through the shifted base.
    Callback<>::Bind(&m, &Script::OnPing)();
    Callback<>::Bind(&a, &Script::OnConstPing)();
    Callback<>::Free (&FreePing)();
    Callback<>::Make(&key1, [] { g_calls.push_back("lambda"); })();
    EXPECT_EQ(g_calls, (Calls{"m.ping", "a.const", "free.ping", "lambda"}));
}

TEST_F(MessengerTest, ChangesDuringABroadcastCountFromTheNextOne) {
    int key = 0;
    // The key gives the lambda an identity, so that it can be removed later without keeping the
    // callback.
    Messenger::AddListener("X", Callback<>::Make(&key, [this] {
                               g_calls.push_back("adder");
                               Messenger::RemoveListener("X", Ping(b));
                               Messenger::AddListener("X", Ping(c));
                           }));
    Messenger::AddListener("X", Ping(b));
    Messenger::Broadcast("X");
    // b still runs although it was removed, and c does not although it was added: the broadcast
    // works on the list as it stood at the start.
    EXPECT_EQ(g_calls, (Calls{"adder", "b.ping"}));

    // A callback with the same key and no body is enough to remove the adder, since only the key
    // is compared. That leaves just c.
    Messenger::RemoveListener("X", Callback<>::Make(&key, nullptr));
    g_calls.clear();
    Messenger::Broadcast("X");
    EXPECT_EQ(g_calls, (Calls{"c.ping"}));

    // Emptying the whole bus from a listener leaves the running list whole.
    Messenger::AddListener("X", Callback<>::Make(&key, [] { Messenger::ClearAllDelegate(); }));
    Messenger::AddListener("X", Ping(a));
    g_calls.clear();
    Messenger::Broadcast("X");
    EXPECT_EQ(g_calls, (Calls{"c.ping", "a.ping"}));
    g_calls.clear();
    Messenger::Broadcast("X");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MessengerTest, AListenersFailureReachesTheSenderAndStopsTheRest) {
    Messenger::AddListener("X", Ping(a));
    Messenger::AddListener("X", Callback<>::Bind(&b, &Script::Throw));
    Messenger::AddListener("X", Ping(c));
    // The exception is not caught by the bus. a has already run, b records nothing and c is never
    // reached, so the call list holds one entry.
    EXPECT_THROW(Messenger::Broadcast("X"), std::runtime_error);
    EXPECT_EQ(g_calls, (Calls{"a.ping"}));
}

// An enum is logged as its number, so Side::Snake appears as 2.
enum class Side { Child = 1, Snake = 2 };
// Has no name(), so the log can only show it as "?".
struct Unnamed {};

TEST_F(MessengerTest, EveryBroadcastIsLoggedWithItsArguments) {
    auto& log = engine::EventLog::get();
    // Clearing first makes the record count below exact, with one record for each of this test's
    // broadcasts.
    log.clearRecords();
    log.keepInMemory(true);

    Messenger::AddListener("EatSnake", &a, &Script::OnEat);
    Messenger::Broadcast<Actor*, Actor*>("EatSnake", &child, &snake);
    Messenger::Broadcast(ConstDefine::Listener::StartGame);  // nobody listens; still logged
    Messenger::Broadcast<int, bool, engine::Vec3>("ChargeState", 0, false, {1, 2, 3});
    Messenger::Broadcast<float, std::string, Side>("Misc", 0.5f, "hi", Side::Snake);
    // A null pointer is logged as null whether or not its type has a name; the non-null Unnamed
    // sent next gives "?".
    Messenger::Broadcast<const Actor*, const Unnamed*, Unnamed>("Objects", nullptr, nullptr, Unnamed{});
    Unnamed u;
    Messenger::Broadcast<const Unnamed*>("Objects", &u);
    BindableProperty<Actor*> target(&snake);  // an observable logs as what it holds
    Messenger::Broadcast<BindableProperty<Actor*>*>(ConstDefine::Listener::DiscoverSnake, &target);

    const auto& recs = log.records();
    // Has to stop the test on a mismatch, because the loop uses the record index to read the table
    // of expected texts.
    ASSERT_EQ(recs.size(), 7u);
    const char* want[][2] = {
        {"EatSnake", R"(["Child","Snake_1"])"},     {"StartGame", "[]"},
        {"ChargeState", "[0,false,[1.0,2.0,3.0]]"}, {"Misc", R"([0.5,"hi",2])"},
        {"Objects", R"([null,null,"?"])"},          {"Objects", R"(["?"])"},
        {"DiscoverSnake", R"(["Snake_1"])"},
    };
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recs[i]["type"], "bus");
        EXPECT_EQ(recs[i]["name"], want[i][0]);
        // The arguments are compared as dumped text, which also tells 1 from 1.0 and so shows that
        // vector parts stay floating point.
        EXPECT_EQ(recs[i]["args"].dump(), want[i][1]);
    }
}

// The bus keeps each argument's kind until the record is written: an unsigned number past the
// signed range, a float's exact double, small and character types, a flat vector, a null text.
TEST_F(MessengerTest, ArgumentKindsLogAsTheirOwnJsonValues) {
    auto& log = engine::EventLog::get();
    log.clearRecords();
    log.keepInMemory(true);

    // The largest unsigned value would turn negative if it passed through a signed type. The 8-bit
    // values must appear as numbers, not as characters.
    Messenger::Broadcast<uint64_t, int8_t, uint8_t>("Numbers", UINT64_MAX, int8_t{-3}, uint8_t{250});
    // The float is widened exactly, so its rounding shows as 0.10000000149011612, while the double
    // prints as 0.1. The char is logged as its code, 65 in ASCII.
    Messenger::Broadcast<float, double, char>("Numbers", 0.1f, 0.1, 'A');
    // A null const char* gives null rather than an empty text, and the two-part vector becomes an
    // array of two.
    Messenger::Broadcast<engine::Vec2, const char*, const char*>("Mixed", {0.25f, -1}, nullptr, "text");

    const auto& recs = log.records();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0]["args"].dump(), "[18446744073709551615,-3,250]");
    EXPECT_EQ(recs[1]["args"].dump(), "[0.10000000149011612,0.1,65]");
    EXPECT_EQ(recs[2]["args"].dump(), R"([[0.25,-1.0],null,"text"])");
}

}  // namespace
