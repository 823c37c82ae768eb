#include "ui/SkinPanel.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"

void SkinPanel::awake() {
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Txt_coin = bind->get<engine::Text>(0);
        m_Btn_Return = bind->get<engine::Button>(1);
    }
    if (m_Btn_Return) m_Btn_Return->addListener([this] { OnReturnBtnClick(); });
}

void SkinPanel::OnEnter() {
    // The level behind the shop does not start while it is open.
    GameManager::canRunGame() = false;
    if (m_Txt_coin) m_Txt_coin->setText(std::to_string(GameData::GetCoin()));
    gameObject().setActive(true);
}

void SkinPanel::OnExit() {
    gameObject().setActive(false);
    GameManager::canRunGame() = true;
}

void SkinPanel::OnReturnBtnClick() { LevelFlow::BackFromSkinShop(); }
