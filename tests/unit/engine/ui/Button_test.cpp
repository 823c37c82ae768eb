/*
 * Checks when a button takes a click, which listeners then run and what the event log records.
 * Each test builds a small tree of objects, sets the states that can block input and calls click()
 * directly, without a pointer or screen position. Listeners change local variables, and the
 * in-memory event log gives a second view of the same click. Toggle is tested here too, since it
 * is clicked in the same way.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

namespace {

// The event log is shared by the whole process, so each test turns its memory on, starts with no
// records and turns it off again.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.keepInMemory(true);
        events.clearRecords();
    }
    void TearDown() override {
        engine::Application::resetEngineState();
        events.keepInMemory(false);
        // Clearing comes last so that records written during the reset are removed as well.
        events.clearRecords();
    }
    // These references are bound once and used again after resetEngineState, so the reset has to
    // empty the managers in place and not replace them.
    engine::SceneManager& sm = engine::SceneManager::get();
    engine::EventLog& events = engine::EventLog::get();
};

// Tells which object of the tree gets a CanvasGroup and which of its settings is changed.
enum class Group {
    None,
    ParentNotInteractable,
    ParentNoRaycasts,
    ParentBlockingButDisabled,
    SelfNotInteractable,
    GrandparentNotInteractable,
    ParentFadedOut
};

// One combination of states with its outcome; 'taken' is the expected result of both canClick()
// and click().
struct ClickCase {
    const char* what;
    bool selfActive;
    bool parentActive;
    bool enabled;
    bool interactable;
    Group group;
    bool taken;
};

TEST_F(ButtonTest, ClickRunsListenersOnlyWhenInputReachesTheButton) {
    // Every row after "plain" differs from it in a single value, so a failing row points straight
    // at the state that was misjudged.
    const ClickCase cases[] = {
        {"plain", true, true, true, true, Group::None, true},
        {"object inactive", false, true, true, true, Group::None, false},
        {"parent inactive", true, false, true, true, Group::None, false},
        {"component disabled", true, true, false, true, Group::None, false},
        {"not interactable", true, true, true, false, Group::None, false},
        {"group above not interactable", true, true, true, true, Group::ParentNotInteractable, false},
        {"group above lets taps through", true, true, true, true, Group::ParentNoRaycasts, false},
        {"disabled group does not count", true, true, true, true, Group::ParentBlockingButDisabled, true},
        {"group on the button itself", true, true, true, true, Group::SelfNotInteractable, false},
        {"group two levels up", true, true, true, true, Group::GrandparentNotInteractable, false},
        {"faded out is still clickable", true, true, true, true, Group::ParentFadedOut, true},
    };
    for (const auto& c : cases) {
        // Rows reuse the same object names, so the previous row's tree and records have to go
        // first.
        engine::Application::resetEngineState();
        events.clearRecords();
        auto* top = sm.createObject("Top");
        auto* parent = sm.createObject("Row", &top->transform());
        auto* self = sm.createObject("m_Btn_Play", &parent->transform());
        auto* button = self->addComponent<engine::Button>();
        int runs = 0;
        button->addListener([&] { ++runs; });
        // The listeners add 1 and 10, so 11 means that each ran exactly once. One missing would
        // give 1 or 10, and a double run 22.
        button->addListener([&] { runs += 10; });

        switch (c.group) {
            case Group::None: break;
            case Group::ParentNotInteractable:
                parent->addComponent<engine::CanvasGroup>()->setInteractable(false);
                break;
            case Group::ParentNoRaycasts: parent->addComponent<engine::CanvasGroup>()->setBlocksRaycasts(false); break;
            case Group::ParentBlockingButDisabled: {
                auto* g = parent->addComponent<engine::CanvasGroup>();
                // This setting would block the click if the group were enabled, so the row shows
                // that a disabled group is passed over.
                g->setInteractable(false);
                g->setEnabled(false);
                break;
            }
            case Group::SelfNotInteractable: self->addComponent<engine::CanvasGroup>()->setInteractable(false); break;
            case Group::GrandparentNotInteractable:
                top->addComponent<engine::CanvasGroup>()->setInteractable(false);
                break;
            case Group::ParentFadedOut: parent->addComponent<engine::CanvasGroup>()->setAlpha(0); break;
        }
        self->setActive(c.selfActive);
        parent->setActive(c.parentActive);
        button->setEnabled(c.enabled);
        button->setInteractable(c.interactable);

        EXPECT_EQ(button->canClick(), c.taken) << c.what;
        // Since the total is still 11 after both calls, asking canClick() must not run any
        // listener.
        EXPECT_EQ(button->click(), c.taken) << c.what;
        EXPECT_EQ(runs, c.taken ? 11 : 0) << c.what;
        size_t clicks = 0;
        // Other kinds of records may be present, so only those of type "ui" are counted. A refused
        // click must leave none.
        for (const auto& r : events.records())
            if (r["type"] == "ui") {
                ++clicks;
                EXPECT_EQ(r["op"], "click") << c.what;
                EXPECT_EQ(r["object"], "m_Btn_Play") << c.what;
            }
        EXPECT_EQ(clicks, c.taken ? 1u : 0u) << c.what;
    }
}

TEST_F(ButtonTest, ClickWritesNothingWhenTheEventLogIsClosedAndRecordsBeforeListeners) {
    auto* button = sm.createObject("Ok")->addComponent<engine::Button>();
    size_t seenByListener = 0;
    button->addListener([&] { seenByListener = events.records().size(); });
    EXPECT_TRUE(button->click());
    // A count of one also relies on creating the object and the button without writing records.
    EXPECT_EQ(seenByListener, 1u);  // the click record is already there when the listener runs

    events.keepInMemory(false);
    events.clearRecords();
    // Taking a click doesn't depend on the log being open.
    EXPECT_TRUE(button->click());
    EXPECT_TRUE(events.records().empty());
}

TEST_F(ButtonTest, RemoveAllListenersLeavesAClickThatIsTakenButDoesNothing) {
    auto* button = sm.createObject("Ok")->addComponent<engine::Button>();
    int runs = 0;
    button->addListener([&] { ++runs; });
    button->removeAllListeners();
    // canClick's conditions concern the object and its groups, not whether someone listens.
    EXPECT_TRUE(button->click());
    EXPECT_EQ(runs, 0);
}

TEST_F(ButtonTest, ToggleFlipsOnClickAndTellsOnlyRealChanges) {
    auto* toggle = sm.createObject("Sound")->addComponent<engine::Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged().addListener([&](bool on) { heard.push_back(on); });
    // A new toggle is off, so this must not reach the listener.
    toggle->setIsOn(false);  // no change
    EXPECT_TRUE(toggle->click());
    EXPECT_TRUE(toggle->isOn());
    toggle->setIsOn(true);  // no change
    toggle->setInteractable(false);
    EXPECT_FALSE(toggle->click());
    EXPECT_TRUE(toggle->isOn());
    // Being not interactable stops clicks only. Code can still change the value, and the listener
    // hears it.
    toggle->setIsOn(false);
    // Two of the five attempts changed nothing or were refused, and one more was already on; only
    // the click and the last call are heard.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
