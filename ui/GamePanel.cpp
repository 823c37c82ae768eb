#include "ui/GamePanel.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "ui/JoystickPanel.h"

void GamePanel::awake() {
    auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>();
    if (bind) {
        m_Img_image = bind->get<engine::Image>(0);
        m_Img_timeView = bind->get<engine::Image>(1);
        m_Txt_timeValue = bind->get<engine::Text>(2);
        m_HGroup_PlayerGroup = bind->get<engine::Component>(3);
        m_Txt_TimeRunOut = bind->get<engine::Text>(4);
        m_Btn_AddTime = bind->get<engine::Button>(5);
        m_Rect_DownGroup = bind->get<engine::Component>(6);
        m_Img_RunAway = bind->get<engine::Image>(7);
        m_Img_EatThem = bind->get<engine::Image>(8);
        m_Img_EatMoreSnacks = bind->get<engine::Image>(9);
        m_Btn_Play = bind->get<engine::Button>(10);
        m_Rect_Test = bind->get<engine::Component>(11);
        m_Txt_TestValue = bind->get<engine::Text>(12);
        m_Group_ChoseBg = bind->get<engine::Component>(13);
        m_Img_child = bind->get<engine::Image>(14);
        m_Btn_child = bind->get<engine::Button>(15);
        m_Img_snack = bind->get<engine::Image>(16);
        m_Btn_snack = bind->get<engine::Button>(17);
        m_Img_ChoseSide = bind->get<engine::Image>(18);
        m_Btn_CoinImage = bind->get<engine::Button>(19);
        m_Txt_CoinValue = bind->get<engine::Text>(20);
        m_Btn_Skin = bind->get<engine::Button>(21);
        m_Btn_Setting = bind->get<engine::Button>(22);
    }
    if (m_Txt_CoinValue) m_Txt_CoinValue->setText(std::to_string(GameData::GetCoin()));
    if (m_Btn_Play) m_Btn_Play->addListener([this] { StartGame(); });
}

void GamePanel::SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->gameObject().setActive(shown);
}

void GamePanel::OnEnter() {
    SetShown(m_Btn_Play, true);
    SetShown(m_Rect_DownGroup, true);
    SetShown(m_Btn_Skin, GameData::GetLevel() >= 4);
    SetShown(m_Btn_Setting, true);
    gameObject().setActive(true);
    m_shownSeconds = -1;
    if (GameManager* gm = GameManager::Existing()) {
        // Replaces any earlier handler: the panel outlives the scene's controller.
        gm->NowTime.OnChange = [this] { ShowCountdown(); };
    }
    ShowCountdown();
}

void GamePanel::OnExit() {
    gameObject().setActive(false);
    SetShown(m_Txt_timeValue, true);
    SetShown(m_Img_image, true);
}

std::string GamePanel::FormatCountdown(float seconds) {
    int s = static_cast<int>(std::ceil(seconds));
    if (s < 0) s = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

void GamePanel::ShowCountdown() {
    GameManager* gm = GameManager::Existing();
    if (!gm) return;
    float v = gm->NowTime.Value();
    // Runs every frame: build the text only when the second it shows changes.
    int seconds = static_cast<int>(std::ceil(v));
    if (m_Txt_timeValue && seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        m_Txt_timeValue->setText(FormatCountdown(v));
    }
    float d = gm->GameTimer().DurationTime;
    float share = d > 0 ? v / d : 0.0f;
    if (m_Img_timeView) m_Img_timeView->setFillAmount(share < 0 ? 0 : share > 1 ? 1 : share);
}

void GamePanel::StartGame() {
    if (!GameManager::canRunGame) return;
    SetShown(m_Btn_Play, false);
    SetShown(m_Rect_DownGroup, false);
    SetShown(m_Btn_Skin, false);
    SetShown(m_Btn_Setting, false);
    if (JoystickPanel* j = JoystickPanel::Instance()) j->gameObject().setActive(true);
    if (GameManager* gm = GameManager::Instance()) gm->GameStart();
}
