#include "ui/WinPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ConstDefine.h"
#include "core/LevelRules.h"
#include "core/Messenger.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "ui/LevelGuide.h"
#include "ui/LocalizedText.h"
#include "ui/SkinInfo.h"
#include "ui/SkinManager.h"

namespace {
using L = ConstDefine::Listener;

constexpr float kBannerDelay = 0.5f;
constexpr float kButtonsDelay = 3.0f;
constexpr float kFillSeconds = 0.5f;
constexpr float kProgressStep = 0.33f;
// Three steps make 0.99: anything past this counts as a full bar.
constexpr float kFullAbove = 0.95f;
constexpr float kNeedleLimit = 90.0f;
constexpr float kChildIconSize = 256.0f;
constexpr float kSnakeIconSize = 200.0f;
}  // namespace

void WinPanel::describeFields(engine::Fields<WinPanel>& f) {
    f.add("rotateSp", &WinPanel::rotateSp).add("needleSlide", &WinPanel::needleSlide);
}

void WinPanel::awake() {
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Img_youwin = bind->get<engine::Image>(0);
        m_Btn_RePlay = bind->get<engine::Button>(1);
        m_Btn_Next = bind->get<engine::Button>(2);
        m_Btn_Ads = bind->get<engine::Button>(3);
        m_Txt_Money = bind->get<engine::Text>(4);
        m_Img_Black = bind->get<engine::Image>(5);
        m_Img_Jianying = bind->get<engine::Image>(6);
        m_Txt_SkinProgress = bind->get<engine::Text>(7);
        m_Img_NewSkin = bind->get<engine::Image>(8);
        m_Img_needle = bind->get<engine::Image>(9);
    }
    if (m_Btn_RePlay) m_Btn_RePlay->addListener([this] { OnReplay(); });
    if (m_Btn_Next) m_Btn_Next->addListener([this] { OnNext(); });
    if (m_Btn_Ads) m_Btn_Ads->addListener([this] { OnVideo(); });
    // From creation on: the skin reward reports while this panel is not open.
    Messenger::AddListener(L::GetNewSkin, this, &WinPanel::OnGetNewSkin);
    Messenger::AddListener(L::LoseNewSkin, this, &WinPanel::OnLoseNewSkin);
    m_listening = true;
    ShowMoney();
}

void WinPanel::onDestroy() {
    if (!m_listening) return;
    Messenger::RemoveListener(L::GetNewSkin, this, &WinPanel::OnGetNewSkin);
    Messenger::RemoveListener(L::LoseNewSkin, this, &WinPanel::OnLoseNewSkin);
    m_listening = false;
}

void WinPanel::ShowCard(bool shown) {
    if (engine::Transform* card = transform().find("SkinCard")) card->gameObject().setActive(shown);
}

bool WinPanel::IsOpen() const { return m_open && gameObject().activeSelf(); }

void WinPanel::ShowButtons(bool shown) {
    SetShown(m_Btn_Next, shown);
    SetShown(m_Btn_RePlay, shown);
}

int WinPanel::RewardRateAt(float angle) {
    if (angle < 23.0f) return 5;
    if (angle < 46.0f) return 4;
    if (angle < 69.0f) return 3;
    return 2;
}

void WinPanel::ShowMoney() {
    if (!m_Txt_Money || m_rewardMoney == m_shownMoney) return;
    m_shownMoney = m_rewardMoney;
    m_Txt_Money->setText(std::to_string(m_rewardMoney));
}

// --- entering ------------------------------------------------------------------------------

void WinPanel::OnEnter() {
    m_open = true;
    engine::DelayedCalls::get().add(this, kBannerDelay, [] { MatchPorts::get().Ads().HideBanner(); });
    gameObject().setActive(true);
    // A won level teaches nothing more.
    if (LevelGuide* guide = engine::SceneManager::get().findObjectOfType<LevelGuide>())
        guide->gameObject().setActive(false);

    if (MatchPorts::get().Run().sceneType != SceneType::Level) {
        // Back from the showroom in the reloaded level: the win is decided and paid for by now.
        if (MatchPorts::get().Run().sceneType == SceneType::GetNewSkin) {
            // The skin taken shows on the bar's card, named as new (not an empty bar); a skin
            // declined leaves no card.
            const bool taken = m_Img_NewSkin && !m_Img_NewSkin->sprite().empty();
            SetShown(m_Img_NewSkin, taken);
            SetShown(m_Img_Black, false);
            SetShown(m_Img_Jianying, false);
            SkinWords("NewSkin");
            SetShown(m_Txt_SkinProgress, taken);
            ShowCard(taken);
        }
        MatchPorts::get().Run().sceneType = SceneType::Level;
        ShowButtons(true);
        return;
    }

    // A fresh win.
    MatchPorts::get().Ads().ShowInterstitial();
    m_canRotate = true;
    m_rotateDir = 1;
    m_curEluer = {};
    m_angle = 0.0f;
    m_rewardRate = RewardRateAt(0.0f);
    m_rewardMoney = m_rewardRate * startMoney;
    ShowMoney();
    PlaceNeedle();
    // Only the video can be taken at first.
    ShowButtons(false);
    engine::DelayedCalls::get().cancel(m_buttonsCall);
    m_buttonsCall = engine::DelayedCalls::get().add(this, kButtonsDelay, [this] { ShowButtons(true); });

    SkinManager* skins = SkinManager::Instance();
    int side = skins ? skins->nextSkinType : -1;
    if (side >= 0) {
        std::string n = std::to_string(side);
        if (m_Img_Black) m_Img_Black->setSprite("Texture/jy_black" + n);
        if (m_Img_Jianying) m_Img_Jianying->setSprite("Texture/jy_green" + n);
        SetShown(m_Img_Black, true);
        SetShown(m_Img_Jianying, true);
        SkinWords("NewSkinProgress");
        SetShown(m_Txt_SkinProgress, true);
        ShowCard(true);
        UpdateSkin();
    } else {
        // Every skin is owned: no bar (nor its card), and the saved progress stays as it is.
        SetShown(m_Img_Black, false);
        SetShown(m_Img_Jianying, false);
        SetShown(m_Txt_SkinProgress, false);
        ShowCard(false);
    }
}

void WinPanel::SkinWords(const char* key) {
    auto* words = m_Txt_SkinProgress ? m_Txt_SkinProgress->gameObject().getComponent<LocalizedText>() : nullptr;
    if (words && words->key != key) words->SetKey(key);
}

void WinPanel::UpdateSkin() {
    float p = GameData::GetSkinProgress();
    if (m_Img_Jianying) m_Img_Jianying->setFillAmount(p);
    float q = p + kProgressStep;
    m_progressReset = q > kFullAbove;
    float shown = m_progressReset ? 1.0f : q;
    m_progressBefore = p;
    GameData::SetSkinProgress(m_progressReset ? 0.0f : q);
    if (m_Txt_SkinProgress) {
        char share[16];
        std::snprintf(share, sizeof share, "%.0f", static_cast<double>(shown) * 100.0);
        // The words are the language's ("NEW SKIN :{0}%"); a label without a key keeps English.
        if (auto* words = m_Txt_SkinProgress->gameObject().getComponent<LocalizedText>())
            words->SetArgs({share});
        else
            m_Txt_SkinProgress->setText(std::string("NEW SKIN :") + share + "%");
    }

    // The level's rules say whether its win is followed by a prop reward.
    bool prop = !MatchPorts::get().Run().rule().reward.empty();
    bool skin = m_progressReset;
    engine::Ref<engine::Image> fill(m_Img_Jianying);
    // The panel's only tween: the panel itself is its target.
    engine::Tweens::Spec spec{
        .from = p, .to = shown, .seconds = kFillSeconds, .ease = engine::Ease::Linear, .target = this};
    engine::Tweens::get().start(
        this, spec,
        [fill](float v) {
            if (engine::Image* img = fill.get()) img->setFillAmount(v);
        },
        [this, prop, skin] {
            if (prop)
                OpenShowroom(SceneType::GetNewProp);
            else if (skin)
                OpenShowroom(SceneType::GetNewSkin);
        });
}

void WinPanel::OpenShowroom(SceneType kind) {
    // Another load already under way means the player has left this win: keep the reward due.
    if (!LevelFlow::ToShowroom(kind))
        if (m_progressReset) GameData::SetSkinProgress(m_progressBefore);
}

void WinPanel::DropRewardVisit() {
    if (!engine::Tweens::get().running(this)) return;
    engine::Tweens::get().kill(this);
    // The bar was reset for a skin the player never got to: the next win fills it again.
    if (m_progressReset) GameData::SetSkinProgress(m_progressBefore);
    m_progressReset = false;
}

// --- every frame ---------------------------------------------------------------------------

void WinPanel::PlaceNeedle() {
    if (!m_Img_needle) return;
    m_Img_needle->transform().setLocalEulerAngles(m_curEluer);
    // The needle turns about its foot (positive angles to the left); a template may also slide
    // it along a straight meter.
    if (needleSlide != 0.0f)
        if (auto* rect = m_Img_needle->gameObject().getComponent<engine::RectTransform>())
            rect->setAnchoredPosition({-m_curEluer.z / kNeedleLimit * needleSlide, rect->anchoredPosition().y});
}

void WinPanel::update() {
    // The level behind the panel stands still.
    if (GameManager* gm = GameManager::Existing()) gm->SetGameSpeed(0.0f);
    if (!m_canRotate) return;
    const float step = engine::Time::unscaledDeltaTime() * rotateSp * static_cast<float>(m_rotateDir);
    m_curEluer.z = std::clamp(m_curEluer.z + step, -kNeedleLimit, kNeedleLimit);
    PlaceNeedle();
    m_angle = std::fabs(m_curEluer.z);
    if (m_angle >= kNeedleLimit) {
        m_angle = kNeedleLimit;
        m_rotateDir = -m_rotateDir;
        m_rewardRate = 2;
    } else {
        m_rewardRate = RewardRateAt(m_angle);
    }
    m_rewardMoney = m_rewardRate * startMoney;
    ShowMoney();
}

// --- buttons -------------------------------------------------------------------------------

void WinPanel::Leave() {
    gameObject().setActive(false);
    DropRewardVisit();
}

void WinPanel::OnReplay() {
    Leave();
    LevelFlow::Replay();
}

void WinPanel::OnNext() {
    // The payout and the next level are saved as one: a crash never pays a level twice.
    engine::PrefStore::Transaction win(engine::prefs());
    Leave();
    Messenger::Broadcast<int>(L::AddCoinValue, startMoney);
    LevelFlow::Next();
}

void WinPanel::OnVideo() {
    // The amount the player tapped for: the frames go on while a video plays, and so does the
    // needle behind it.
    const int offered = m_rewardMoney;
    MatchPorts::get().Ads().ShowRewardedAd("More_Coin", [this, offered] {
        // A video that pays after the panel was left pays nothing here.
        if (!IsOpen()) return;
        engine::PrefStore::Transaction win(engine::prefs());
        Leave();
        m_canRotate = false;
        Messenger::Broadcast<int>(L::AddCoinValue, offered);
        LevelFlow::NextAfterVideo();
    });
}

// --- the skin reward's reports ---------------------------------------------------------------

void WinPanel::OnGetNewSkin(SkinInfo* skin) {
    if (!skin) return;
    engine::log::info("胜利界面显示获取皮肤：" + skin->SkinName);
    if (!m_Img_NewSkin) return;
    m_Img_NewSkin->setSprite(skin->Icon());
    if (auto* rect = m_Img_NewSkin->gameObject().getComponent<engine::RectTransform>()) {
        float size = skin->PlayerType == ChildOrSnack::Snack ? kSnakeIconSize : kChildIconSize;
        // A fixed size: the anchors meet at one point.
        rect->setAnchorMax(rect->anchorMin());
        rect->setSizeDelta({size, size});
    }
}

void WinPanel::OnLoseNewSkin() {
    if (m_Img_NewSkin) m_Img_NewSkin->setSprite("");
}

// --- leaving -------------------------------------------------------------------------------

void WinPanel::OnExit() {
    m_open = false;
    DropRewardVisit();
    engine::DelayedCalls::get().cancel(m_buttonsCall);
    m_buttonsCall = 0;
    SetShown(m_Img_NewSkin, false);
    ShowButtons(false);
    gameObject().setActive(false);
    engine::Time::setTimeScale(1.0f);
}
