#include "app/Autoplay.h"

#include "app/Taps.h"
#include "characters/BaseAI.h"
#include "characters/BaseControl.h"
#include "engine/kits/AdOverlay.h"
#include "engine/kits/Kits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQuery.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "ui/SkinManager.h"
#include "ui/SkinPanel.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
// Half a second on each screen, as a player would take.
constexpr int kLookFrames = 30;
// Every third win takes the coin video instead of the plain reward.
constexpr int kVideoEvery = 3;
// After asking for a video, wait this long for it to start before doing anything else on the
// screen; a video that does not start (not ready, failed) is given up.
constexpr int kVideoPatienceFrames = 60 * 3;
constexpr int kAfterVideoFrames = 30;

constexpr std::string_view kPlay = "GamePanel/m_Btn_Play";
constexpr std::string_view kChild = "GamePanel/m_Btn_child";
constexpr std::string_view kSnake = "GamePanel/m_Btn_snack";
constexpr std::string_view kNext = "WinPanel/m_Btn_Next";
constexpr std::string_view kVideo = "WinPanel/m_Btn_Ads";
constexpr std::string_view kLoseReplay = "LosePanel/m_Btn_RePlay";
constexpr std::string_view kRevive = "LosePanel/m_Btn_Revive";
constexpr std::string_view kSkinGet = "GetNewSkinPanel/m_Btn_get";
constexpr std::string_view kSkinLose = "GetNewSkinPanel/m_Btn_lose";
constexpr std::string_view kPropGet = "GetNewPropPanel/m_Btn_get";
constexpr std::string_view kPropLose = "GetNewPropPanel/m_Btn_lose";
constexpr std::string_view kConsentAgree = "ConsentDialog/Agree";
constexpr std::string_view kSkin = "GamePanel/m_Btn_Skin";
constexpr std::string_view kShopKid = "SkinPanel/m_Btn_kid";
constexpr std::string_view kShopSnake = "SkinPanel/m_Btn_snack";
constexpr std::string_view kShopReturn = "SkinPanel/m_Btn_Return";

/// The cheapest coin skin not owned yet that the coins pay for (the child side first among
/// equal prices), or null.
const SkinInfo* AffordableSkin() {
    SkinManager* skins = SkinManager::Instance();
    const int coins = GameData::GetCoin();
    const SkinInfo* best = nullptr;
    for (const auto* list : {&skins->allChildSkinInfo, &skins->allSnackSkinInfo})
        for (const SkinInfo* s : *list) {
            if (s->getWay != GetWay::CoinBuy || s->CoinCost > coins) continue;
            if (GameData::GetHasSkinId(s->PlayerType, s->ID) != 0) continue;
            if (!best || s->CoinCost < best->CoinCost) best = s;
        }
    return best;
}
}  // namespace

bool Autoplay::TapAfterLook(std::string_view target) {
    if (!CanTap(target)) return false;
    if (m_looking != target.data()) {
        m_looking = target.data();
        m_seenFrames = 0;
    }
    if (++m_seenFrames < kLookFrames) return false;
    m_seenFrames = 0;
    m_looking = nullptr;
    return TapControl(target);
}

bool Autoplay::AskVideo(std::string_view target) {
    if (m_videoAsked) return false;
    if (!TapAfterLook(target)) return false;
    m_videoAsked = true;
    m_videoWait = kVideoPatienceFrames;
    return true;
}

void Autoplay::CloseWatchedVideo() {
    // In a window a video ends with its close button, enabled once it has played.
    engine::GameObject* overlay = engine::SceneManager::get().findByName(engine::AdOverlay::kObjectName);
    if (!overlay) return;
    engine::Button* close = engine::findButton(*overlay, "Close");
    if (close && close->canClick()) close->click();
}

void Autoplay::step() {
    std::string_view top = UIPanelManager::Instance().TopPanelType();
    if (top != m_top) {
        // A new screen: whatever was asked on the last one is over.
        m_top = top;
        m_videoAsked = false;
        m_videoWait = 0;
        // The win panel shown again after a showroom reward is the same win.
        if (top == UIPanelType::WinPanel && !m_fromShowroom) ++m_wins;
        if (top == UIPanelType::GetNewSkinPanel || top == UIPanelType::GetNewPropPanel) m_fromShowroom = true;
        if (top == UIPanelType::GamePanel) m_fromShowroom = false;
    }
    // A full-screen ad covers the screen: a player cannot tap through it. After a video that
    // closes without paying, a short wait, then the screen goes on.
    if (engine::Kits::get().ads().isShowingFullScreen()) {
        if (m_videoWait > kAfterVideoFrames) m_videoWait = kAfterVideoFrames;
        CloseWatchedVideo();
        return;
    }
    if (m_videoWait > 0) {
        --m_videoWait;
        return;
    }
    // The consent dialog covers the screen too: a player agrees, after a look.
    if (CanTap(kConsentAgree)) {
        TapAfterLook(kConsentAgree);
        return;
    }
    SteerToExit();
    if (top == UIPanelType::GamePanel) {
        if (WantsToShop()) {
            if (TapAfterLook(kSkin)) m_shopLevel = MatchPorts::get().Run().level().Value();
            return;
        }
        if (CanTap(kChild) || CanTap(kSnake)) {
            ChildOrSnack side = m_options.side;
            if (side == ChildOrSnack::None) side = m_sideChoices % 2 == 0 ? ChildOrSnack::Child : ChildOrSnack::Snack;
            if (TapAfterLook(side == ChildOrSnack::Snack ? kSnake : kChild)) ++m_sideChoices;
            return;
        }
        TapAfterLook(kPlay);
        return;
    }
    if (top == UIPanelType::SkinPanel) {
        StepShop();
        return;
    }
    if (m_options.throughResults) StepResults(top);
}

void Autoplay::SteerToExit() {
    auto& scenes = engine::SceneManager::get();
    if (m_exitScene != &scenes.activeScene()) {
        m_exitScene = &scenes.activeScene();
        m_exit = scenes.findObjectOfType<ArrowWinCheck>();
    }
    ArrowWinCheck* exit = m_exit.get();
    GameManager* gm = exit ? GameManager::Existing() : nullptr;
    if (!gm || gm->IsGameOver() || gm->GameSpeed() < 0.5f) return;
    BaseControl* player = gm->localPlayer();
    if (!player || !player->IsSnack()) return;
    // The exit is the way out: the hiding brain would keep the snake in the room.
    if (auto* brain = player->gameObject().getComponent<BaseAI>(); brain && brain->enabled()) brain->setEnabled(false);
    // Now and then, as a player steering round what is in the way would.
    if (m_steerFrames-- > 0) return;
    m_steerFrames = 15;
    player->Move(exit->transform().position());
}

bool Autoplay::WantsToShop() const {
    return m_options.throughResults && m_shopLevel != MatchPorts::get().Run().level().Value() && CanTap(kSkin) &&
           AffordableSkin();
}

void Autoplay::StepShop() {
    auto* shop = dynamic_cast<SkinPanel*>(UIPanelManager::Instance().FindCreatedPanel(UIPanelType::SkinPanel));
    if (!shop || !shop->tilesBuilt()) return;
    const SkinInfo* skin = AffordableSkin();
    if (!skin) {
        TapAfterLook(kShopReturn);
        return;
    }
    const bool snake = skin->PlayerType == ChildOrSnack::Snack;
    if (snake == shop->isShowingKid()) {
        TapAfterLook(snake ? kShopSnake : kShopKid);
        return;
    }
    const std::string target = std::string("SkinPanel/") + (snake ? "Snack" : "Child") + std::to_string(skin->ID);
    if (m_tileTarget != target) m_tileTarget = target;
    TapAfterLook(m_tileTarget);
}

void Autoplay::StepResults(std::string_view top) {
    if (top == UIPanelType::WinPanel) {
        // The video button is live at once; Next comes after a few seconds.
        if (m_wins % kVideoEvery == 0 && !m_videoAsked) {
            AskVideo(kVideo);
            return;
        }
        TapAfterLook(kNext);
        return;
    }
    if (top == UIPanelType::LosePanel) {
        if (!m_videoAsked && CanTap(kRevive)) {
            AskVideo(kRevive);
            return;
        }
        TapAfterLook(kLoseReplay);
        return;
    }
    // The showroom rewards: claimed for a video; declined when no claim is possible or the
    // video never paid.
    bool skin = top == UIPanelType::GetNewSkinPanel;
    if (!skin && top != UIPanelType::GetNewPropPanel) return;
    if (!m_videoAsked && CanTap(skin ? kSkinGet : kPropGet)) {
        AskVideo(skin ? kSkinGet : kPropGet);
        return;
    }
    TapAfterLook(skin ? kSkinLose : kPropLose);
}
