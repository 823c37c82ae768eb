#pragma once
// A game whose scene loads work: a level bundle of small fixture levels and the showroom, so
// that the result screens and the showroom panels can reload, advance and come back the way
// the game does. Each level holds a match controller and the player's character with one
// opponent; PlayerSnake() picks the player's side for the levels loaded from then on. What
// builds or reads JSON is in PanelFlowFixture.cpp.
#include <memory>
#include <string>
#include <vector>

#include "app/Taps.h"
#include "engine/bundles/BundleFile.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/resources/JsonFwd.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "match/AssetBundleInfos.h"
#include "match/BundleManager.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "support/GameFixture.h"
#include "ui/GamePanel.h"
#include "ui/SkinManager.h"
#include "ui/UIPanelManager.h"

class PanelFlowFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override {
        engine::EventLog::get().keepInMemory(false);
        GameFixture::TearDown();
    }

    engine::Json SceneFor(std::string_view name);

    /// Loads level `n` as the game does and runs its first frames.
    void OpenLevel(int n) {
        Run().level().SetValue(n);
        LevelFlow::OpenCurrentLevel();
        RunFrames(4);
    }
    /// Plays level `n` to a win and waits for the win panel.
    void WinLevel(int n) {
        OpenLevel(n);
        RunSeconds(GamePanel::kPlayAfter);  // a look at the start screen, as a player has
        ASSERT_TRUE(TapControl("GamePanel/m_Btn_Play"));
        GameManager::Existing()->GameWin("Win");
        RunSeconds(2.2f);
        RunFrames(1);
        ASSERT_EQ(Top(), "WinPanel");
    }
    /// Plays level `n` to a failure and waits for the lose panel.
    void LoseLevel(int n) {
        OpenLevel(n);
        RunSeconds(GamePanel::kPlayAfter);  // a look at the start screen, as a player has
        ASSERT_TRUE(TapControl("GamePanel/m_Btn_Play"));
        GameManager::Existing()->GameFaild("");
        RunSeconds(1.2f);
        RunFrames(1);
        ASSERT_EQ(Top(), "LosePanel");
    }

    std::string Top() { return std::string(UIPanelManager::Instance().TopPanelType()); }
    std::string Scene() { return engine::SceneManager::get().activeScene().name(); }
    template <class P>
    P* Panel(const char* type) {
        return dynamic_cast<P*>(UIPanelManager::Instance().FindCreatedPanel(type));
    }
    /// A widget of a created panel by its path below the panel.
    engine::GameObject* Widget(const char* type, const char* path) {
        BasePanel* p = UIPanelManager::Instance().FindCreatedPanel(type);
        engine::Transform* t = p ? p->trans().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    std::string TextOf(const char* type, const char* path) {
        engine::GameObject* o = Widget(type, path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "";
    }
    /// How often the level analytics reported this event ("level complete", ...).
    static int LevelEvents(const std::string& kind);
    static int BusEvents(const std::string& name);
    /// A rewarded video of the local kit plays this long headless before it pays.
    static constexpr float kVideoSeconds = 2.1f;

    /// The player plays the snake (else the child) in the levels loaded from now on.
    void PlayerSnake(bool snake);

private:
    /// The level bundle: each fixture level and the showroom, as SceneFor gives them now.
    void MakeBundle();
    bool m_playerSnake = false;
};
