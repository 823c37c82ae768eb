/*
 * Drives the panel stack through push, pop, repeated push, a scene load and failing pushes, and
 * reads the result from a probe panel that appends one letter per lifecycle call. The fixture
 * writes a small panel list and two panel files into its own directory and makes that the resource
 * root. The tests then compare the letters, the stack size and the active state of the panel
 * objects. The last test switches the root to the shipped content and pushes its panels instead.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/RunState.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "support/GameFixture.h"
#include "ui/PanelComponent.h"
#include "ui/UIPanelManager.h"

namespace {

// Counts the stack's calls and keeps a field, to see that an instance lives across levels.
class CountingPanel final : public PanelComponent {
public:
    // Letters in call order: E enter, P pause, R resume, X exit. The tests compare the whole
    // string, so an extra call fails just as a missing one does.
    std::string calls;
    int kept = 0;
    void OnEnter() override {
        calls += "E";
        PanelComponent::OnEnter();
    }
    void OnPause() override { calls += "P"; }
    void OnResume() override { calls += "R"; }
    void OnExit() override {
        calls += "X";
        PanelComponent::OnExit();
    }
};

class PanelStackTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto& registry = engine::ComponentRegistry::get();
        // The registry outlives a single test, so from the second test on the name is already
        // there and must not be added again.
        if (!registry.has("CountingPanel")) registry.add<CountingPanel>("CountingPanel");
        auto root = m_dir / "res";
        std::filesystem::create_directories(root / "UIPanel");
        // "Broken" is listed but its file is never written, which tells a failed load apart from a
        // type that is missing from the list.
        Write(root / "UIPanelTypeJson.json",
              R"({"panelInfoList": [{"panelType": "A", "path": "UIPanel/A"}, {"panelType": "B", "path": "UIPanel/B"},
                                    {"panelType": "Broken", "path": "UIPanel/Missing"}]})");
        // For "A" this writes UIPanel/A.json, holding one object named A with a CountingPanel on
        // it.
        for (const char* n : {"A", "B"})
            Write(root / "UIPanel" / (std::string(n) + ".json"),
                  std::string(R"({"name": ")") + n + R"(", "objects": [{"id": 1, "name": ")" + n +
                      R"(", "components": [{"type": "CountingPanel"}]}]})");
        engine::Resources::setRoot(root.string());
    }
    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    CountingPanel* Panel(const char* type) {
        // A popped panel is still found here, so its letters can be read after its exit. The tests
        // use the result unchecked: ask only for a type pushed before.
        return dynamic_cast<CountingPanel*>(UIPanelManager::Instance().FindCreatedPanel(type));
    }
};

TEST_F(PanelStackTest, PushPauseResumeExit) {
    auto& ui = UIPanelManager::Instance();
    BasePanel* a = ui.PushPanel("A");
    ui.PushPanel("B");
    EXPECT_TRUE(a->trans().gameObject().activeSelf()) << "a paused panel stays visible";
    ui.PopPanel();
    // A enters (E), is paused when B covers it (P) and resumes when B is popped (R).
    EXPECT_EQ(Panel("A")->calls, "EPR");
    EXPECT_EQ(Panel("B")->calls, "EX");
    EXPECT_FALSE(Panel("B")->gameObject().activeSelf());
    EXPECT_EQ(ui.TopPanelType(), "A");
}

TEST_F(PanelStackTest, TenPopsEmptyTheStackSafely) {
    auto& ui = UIPanelManager::Instance();
    ui.PushPanel("A");
    ui.PushPanel("B");
    // Two pops empty the stack and the other eight must change nothing: A gains a single X.
    for (int i = 0; i < 10; ++i) ui.PopPanel();
    EXPECT_EQ(ui.StackSize(), 0u);
    EXPECT_EQ(Panel("A")->calls, "EPRX");
    EXPECT_EQ(Panel("B")->calls, "EX");
}

TEST_F(PanelStackTest, OneInstanceAcrossSceneLoadsAndDoublePush) {
    auto& ui = UIPanelManager::Instance();
    BasePanel* first = ui.PushPanel("A");
    Panel("A")->kept = 42;
    ui.PopPanel();
    LoadScene("level2", engine::Json::array());
    BasePanel* again = ui.PushPanel("A");
    // The same pointer and the kept 42 show that the load did not rebuild the panel.
    EXPECT_EQ(first, again);
    EXPECT_EQ(Panel("A")->kept, 42);
    ui.PushPanel("A");  // pushed twice: entered twice, one pop hides it although it is still below
    ui.PopPanel();
    EXPECT_EQ(ui.StackSize(), 1u);
    EXPECT_FALSE(Panel("A")->gameObject().activeSelf());
}

TEST_F(PanelStackTest, UnknownTypeThrowsAfterPausingTheTop) {
    auto& ui = UIPanelManager::Instance();
    ui.PushPanel("A");
    EXPECT_THROW(ui.PushPanel("Nope"), std::runtime_error);
    EXPECT_THROW(ui.PushPanel("Broken"), std::runtime_error);
    EXPECT_EQ(ui.StackSize(), 1u);
    // Each failed push pauses A before it throws and nothing resumes it, hence two P and no R.
    EXPECT_EQ(Panel("A")->calls, "EPP");
}

TEST_F(PanelStackTest, ShippedPanelListHoldsAllTenTypes) {
    engine::Resources::setRoot(SH_SOURCE_DIR "/content/resources");
    NewRun();  // a manager that reads the list anew
    const auto& paths = UIPanelManager::Instance().PanelPaths();
    for (const char* t : {"JoystickPanel", "GamePanel", "GuidePanel", "WinPanel", "LosePanel", "SkinPanel",
                          "GetNewSkinPanel", "GetNewPropPanel", "TapToPlayPanel", "ChosePlayerPanel"}) {
        ASSERT_TRUE(paths.count(t)) << t;
        EXPECT_NE(UIPanelManager::Instance().PushPanel(t), nullptr) << t;
    }
}

}  // namespace
