/*
 * Runs engine frames by hand and checks which lifecycle calls components get, and in what order.
 * The test components append "name.call " to one global journal, and a test clears it, acts, runs
 * a frame and compares the whole string. The fixture resets the engine around each test and
 * registers the journaling component, which the scene JSON needs to find it by name. Other tests
 * load scenes, follow handles past destruction, and compare the call masks that decide which
 * components a frame visits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::GameObject;
using engine::SceneManager;

// Writes every lifecycle call into a shared journal, tagged with its object's name.
std::string g_journal;

// Journals its calls, so one string shows both the order within a component and the order between
// objects.
class Counting : public engine::Component {
public:
    engine::Ref<GameObject> other;
    int number = 0;
    bool throwInUpdate = false;
    // The names given here are the keys under "fields" in scene JSON: {"number": 7} ends up in
    // number, and {"ref": 2} in other.
    static void describeFields(engine::Fields<Counting>& f) {
        f.add("other", &Counting::other).add("number", &Counting::number);
    }
    std::string tag() const { return gameObject().name() + "."; }

protected:
    void awake() override { g_journal += tag() + "awake "; }
    void onEnable() override { g_journal += tag() + "enable "; }
    void start() override { g_journal += tag() + "start "; }
    void update() override {
        // Written before the throw, so an update that fails still shows in the journal.
        g_journal += tag() + "update ";
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void lateUpdate() override { g_journal += tag() + "late "; }
    void onDisable() override { g_journal += tag() + "disable "; }
    void onDestroy() override { g_journal += tag() + "destroy "; }
};

// Types with some of the per-frame and trigger calls, for the frame's lists.
class NoCalls : public engine::Component {
protected:
    // awake is not a per-frame or trigger call, so this type's mask stays 0.
    void awake() override {}
};
class LateOnly : public engine::Component {
public:
    void lateUpdate() override { g_journal += gameObject().name() + ".late "; }
};
class Listening : public engine::Component {
public:
    void onTriggerExit(engine::Collider&) override {}
};
// Overrides nothing itself; its mask must come from the calls it inherits.
class CountingHeir : public Counting {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetEngineState();
        auto& r = engine::ComponentRegistry::get();
        // SetUp runs before every test, so the name is added only when the registry does not have
        // it yet.
        if (!r.has("Counting")) r.add<Counting>("Counting");
        // Cleared after the reset, so that nothing the reset may journal leaks into the test.
        g_journal.clear();
        engine::log::setQuiet(true);
    }
    void TearDown() override {
        engine::Application::resetEngineState();
        engine::log::setQuiet(false);
    }
    // A fixed step of a sixtieth of a second, whatever the real time taken.
    void Frame() { m_app.runFrame(1.0f / 60.0f); }
    engine::Application m_app;
};

TEST_F(LifecycleTest, OrderAcrossFramesAndDestroy) {
    GameObject* o = SceneManager::get().createObject("A");
    o->addComponent<Counting>();
    // addComponent itself runs awake and enable; start waits for the first frame.
    EXPECT_EQ(g_journal, "A.awake A.enable ");
    g_journal.clear();
    Frame();
    EXPECT_EQ(g_journal, "A.start A.update A.late ");
    g_journal.clear();
    GameObject::destroy(o);
    EXPECT_EQ(g_journal, "") << "destruction waits for the end of the frame";
    Frame();
    // The object marked for destruction still gets a full frame, and disable comes before destroy.
    EXPECT_EQ(g_journal, "A.update A.late A.disable A.destroy ");
    EXPECT_EQ(SceneManager::get().findByName("A"), nullptr);
}

TEST_F(LifecycleTest, InactiveParentHoldsBackAwakeAndDisableIsNotDestroy) {
    auto& sm = SceneManager::get();
    GameObject* parent = sm.createObject("P");
    // Switched off before the child exists, so the child is inactive through its parent alone.
    parent->setActive(false);
    GameObject* child = sm.createObject("C", &parent->transform());
    auto* c = child->addComponent<Counting>();
    EXPECT_EQ(g_journal, "");
    parent->setActive(true);
    EXPECT_EQ(g_journal, "C.awake C.enable ");
    g_journal.clear();
    // Disabled before its first frame, so start is still owed; it comes after the later enable,
    // and awake does not run again.
    c->setEnabled(false);
    Frame();
    EXPECT_EQ(g_journal, "C.disable ") << "no start or update while disabled";
    g_journal.clear();
    c->setEnabled(true);
    Frame();
    EXPECT_EQ(g_journal, "C.enable C.start C.update C.late ");
}

TEST_F(LifecycleTest, HandlesResolveToNothingOnceDestroyed) {
    GameObject* o = SceneManager::get().createObject("A");
    engine::Ref<GameObject> ref(o);
    engine::Ref<Counting> cref(o->addComponent<Counting>());
    GameObject::destroy(o);
    // Between destroy and the end of the frame the handle still resolves; afterwards the object's
    // and the component's handles are both empty.
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
}

TEST_F(LifecycleTest, AThrowingComponentDoesNotStopTheFrame) {
    auto& sm = SceneManager::get();
    sm.createObject("A")->addComponent<Counting>()->throwInUpdate = true;
    sm.createObject("B")->addComponent<Counting>();
    // Uses up the start calls, so the journal of the second frame holds only updates and late
    // updates.
    Frame();
    g_journal.clear();
    Frame();
    // A throws in update yet still gets its late update, and B's update is not skipped.
    EXPECT_EQ(g_journal, "A.update B.update A.late B.late ");
}

TEST_F(LifecycleTest, SceneFromJsonWiresReferencesBeforeAwake) {
    // Object 1 refers to object 2, which comes later in the list, so a reference cannot be
    // resolved while its own object is being read.
    auto doc = engine::Json::parse(R"({"name": "s", "objects": [
        {"id": 1, "name": "A", "components": [{"type": "Counting", "fields": {"other": {"ref": 2}, "number": 7}}]},
        {"id": 2, "name": "B", "parent": 1, "active": false, "components": [{"type": "Counting"}]}]})");
    // An empty string means the load succeeded; otherwise it holds the reason.
    ASSERT_EQ(SceneManager::get().loadSceneNow("s", doc), "");
    GameObject* a = SceneManager::get().findByName("A");
    ASSERT_NE(a, nullptr);
    auto* c = a->getComponent<Counting>();
    EXPECT_EQ(c->number, 7);
    ASSERT_TRUE(c->other);
    EXPECT_EQ(c->other->name(), "B");
    EXPECT_EQ(&c->other->transform().parent()->gameObject(), a);
    EXPECT_EQ(g_journal, "A.awake A.enable ") << "the inactive child does not wake";
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentObjects) {
    auto& sm = SceneManager::get();
    GameObject* keep = sm.createObject("Keep");
    keep->addComponent<Counting>();
    sm.markPersistent(keep);
    sm.createObject("Drop")->addComponent<Counting>();
    g_journal.clear();
    sm.setSceneSource([](std::string_view name, std::string& why) -> std::optional<engine::Json> {
        // The comma operator sets why first and then returns nullopt.
        if (name != "next") return why = "no such scene", std::nullopt;
        return engine::Json{{"name", "next"}, {"objects", engine::Json::array()}};
    });
    // Only asks for the load; the scene changes during the next frame.
    auto op = sm.loadScene("next");
    EXPECT_FALSE(op.isDone());
    Frame();
    EXPECT_TRUE(op.ok());
    // Searches instead of comparing everything, since the frame journals other calls as well.
    EXPECT_NE(g_journal.find("Drop.destroy"), std::string::npos);
    EXPECT_EQ(g_journal.find("Keep.destroy"), std::string::npos);
    EXPECT_NE(sm.findByName("Keep"), nullptr);
    EXPECT_EQ(sm.activeScene().name(), "next");

    auto missing = sm.loadScene("nowhere");
    Frame();
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(sm.activeScene().name(), "next") << "a failed load leaves the scene in place";
}

TEST_F(LifecycleTest, BadSceneFilesAreRefusedWithAReason) {
    // In turn: no objects list, a parent id that no object has, and a field reference to an id
    // that no object has.
    const char* cases[] = {R"({"name": "s"})", R"({"name": "s", "objects": [{"id": 1, "parent": 9}]})",
                           R"({"name": "s", "objects": [{"id": 1, "components": [{"type": "Counting",
                               "fields": {"other": {"ref": 5}}}]}]})"};
    for (const char* text : cases) {
        std::string bad = SceneManager::get().loadSceneNow("s", engine::Json::parse(text));
        EXPECT_FALSE(bad.empty()) << text;
    }
}

}  // namespace

namespace {
TEST(ComponentCalls, TheCompilerSeesWhichCallsATypeHas) {
    using namespace engine::calls;
    struct Case {
        const char* type;
        // callsOf needs only the type, so the masks are worked out without creating a component or
        // an engine.
        uint8_t seen, expected;
    };
    const Case cases[] = {
        {"no calls", engine::callsOf<NoCalls>(), 0},
        {"update and late update kept protected", engine::callsOf<Counting>(), kUpdate | kLateUpdate},
        {"a late update", engine::callsOf<LateOnly>(), kLateUpdate},
        {"a trigger exit", engine::callsOf<Listening>(), kTriggers},
        {"inherited", engine::callsOf<CountingHeir>(), kUpdate | kLateUpdate},
    };
    for (const Case& c : cases) EXPECT_EQ(c.seen, c.expected) << c.type;
}

TEST_F(LifecycleTest, ComponentsKnowTheirCallsHoweverTheyAreMade) {
    auto& r = engine::ComponentRegistry::get();
    if (!r.has("LateOnly")) r.add<LateOnly>("LateOnly");
    GameObject* o = SceneManager::get().createObject("A");
    EXPECT_EQ(o->addComponent<NoCalls>()->calls(), 0);
    // The registry learned the type in add, so create keeps the exact mask although it is asked by
    // name.
    EXPECT_EQ(o->addComponent(r.create("LateOnly"))->calls(), engine::calls::kLateUpdate);
    // Made without its type in sight: every call counts as present.
    EXPECT_EQ(o->addComponent(std::make_unique<NoCalls>())->calls(), engine::calls::kAll);
}

TEST_F(LifecycleTest, FrameCallsKeepCreationOrderAcrossTypesAndManyDestroys) {
    auto& sm = SceneManager::get();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = sm.createObject("O" + std::to_string(i));
        // The remainder by 3 picks the type: 0 gets update and late update, 1 late update only, 2
        // neither.
        if (i % 3 == 0) o->addComponent<Counting>();
        if (i % 3 == 1) o->addComponent<LateOnly>();
        o->addComponent<NoCalls>();
        objects.push_back(o);
    }
    // All but every tenth go: the lists drop their holes and keep the order.
    for (int i = 0; i < 300; ++i)
        if (i % 10) GameObject::destroy(objects[i]);
    // Carries out the destroys and the first start calls, leaving only the survivors' regular
    // calls for the next frame.
    Frame();
    g_journal.clear();
    Frame();
    std::string updates, lates;
    // Builds the expected text from the 30 survivors: O0 is in both lists, O10 (remainder 1) only
    // in lates, O20 (remainder 2) in neither.
    for (int i = 0; i < 300; i += 10) {
        const std::string n = "O" + std::to_string(i);
        if (i % 3 == 0) updates += n + ".update ";
        if (i % 3 != 2) lates += n + ".late ";
    }
    // Every update comes before the first late update, and within lates both types mix by
    // creation: O0, O10, O30.
    EXPECT_EQ(g_journal, updates + lates);
}
}  // namespace
