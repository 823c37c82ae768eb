#include "ui/GamePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/BaseControl.h"
#include "characters/CharacterSounds.h"
#include "core/ConstDefine.h"
#include "core/LevelRules.h"
#include "core/Messenger.h"
#include "core/Saturating.h"
#include "core/SoundIds.h"
#include "engine/log/EventLog.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "presentation/FllowObject.h"
#include "ui/GuidePanel.h"
#include "ui/JoystickPanel.h"
#include "ui/SetLocalPlayer.h"
#include "ui/SettingCanvas.h"
#include "ui/SettingPanel.h"
#include "ui/SkinInfo.h"
#include "ui/SkinManager.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

using L = ConstDefine::Listener;

namespace {
// The countdown ticks through its last seconds.
constexpr int kTickFrom = 5;
// The clock shows minutes and seconds up to 99:59.
constexpr int kMostClockSeconds = 99 * 60 + 59;
}  // namespace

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
        m_Group_ChoseBg = bind->get<engine::CanvasGroup>(13);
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
    auto objectOf = [](engine::Component* c) { return c ? &c->gameObject() : nullptr; };
    engine::Transform* flip = transform().find("m_Img_FlipHint");
    m_hints.Bind(objectOf(m_Img_RunAway), objectOf(m_Img_EatThem), objectOf(m_Img_EatMoreSnacks),
                 flip ? &flip->gameObject() : nullptr);
    m_HGroup_Childs.clear();
    if (m_HGroup_PlayerGroup)
        for (engine::Transform* c : m_HGroup_PlayerGroup->transform().children())
            m_HGroup_Childs.emplace_back(&c->gameObject());
    if (m_Btn_Play) m_Btn_Play->addListener([this] { StartGame(); });
    if (m_Btn_AddTime)
        m_Btn_AddTime->addListener([this] {
            SetShown(m_Btn_AddTime, false);
            MatchPorts::get().Ads().ShowRewardedAd("Addtime", [this] { AddGameTime(); });
        });
    if (m_Btn_Skin) m_Btn_Skin->addListener([] { LevelFlow::ToSkinShop(); });
    if (m_Btn_child) m_Btn_child->addListener([this] { ChosePlayer(ChildOrSnack::Child); });
    if (m_Btn_snack) m_Btn_snack->addListener([this] { ChosePlayer(ChildOrSnack::Snack); });
    if (m_Btn_Setting) m_Btn_Setting->addListener([] { SettingPanel::Open(); });
    // The testers' canvas, only in debug mode; otherwise the coin does nothing.
    if (m_Btn_CoinImage)
        m_Btn_CoinImage->addListener([] {
            if (MatchPorts::get().Run().IsDebug) SettingCanvas::Open();
        });
    Pulse(m_Img_RunAway, 1.1f, 1.0f);
    Pulse(m_Img_EatThem, 1.1f, 1.0f);
    Pulse(m_Img_EatMoreSnacks, 1.1f, 1.0f);
    Pulse(m_Btn_AddTime, 1.2f, 0.6f);
    Pulse(m_Txt_TimeRunOut, 1.2f, 0.6f);
    // The side choice pulses whether it is shown or not.
    Pulse(m_Btn_child, 1.2f, 0.8f, engine::Ease::Linear, true);
    Pulse(m_Btn_snack, 1.2f, 0.8f, engine::Ease::Linear, true);
    Pulse(m_Img_ChoseSide, 1.2f, 0.8f, engine::Ease::Linear, true);
    // The panel lives for the whole run: these listeners are never removed.
    Messenger::AddListener(L::EatSnake, this, &GamePanel::OnEatSnake);
    Messenger::AddListener(L::InfiniteTime, this, &GamePanel::SetInfiniteTime);
    Messenger::AddListener(L::HidePlayerGroup, this, &GamePanel::HidePlayerGroup);
    Messenger::AddListener(L::AddCoinValue, this, &GamePanel::OnAddCoin);
    Messenger::AddListener(L::ChargeObject, this, &GamePanel::OnChargeObject);
}

void GamePanel::OnChargeObject(engine::GameObject*) {
    // The piece the player's own child was charging: that child is still charging as it goes over.
    GameManager* gm = GameManager::Existing();
    if (BaseControl* player = gm ? gm->localPlayer() : nullptr;
        player && !player->IsSnack() && player->IsCharge.Value())
        m_hints.OnPlayerFlip();
}

bool GamePanel::GuideShown() {
    auto* guide = dynamic_cast<GuidePanel*>(UIPanelManager::Instance().FindCreatedPanel(UIPanelType::GuidePanel));
    return guide && guide->gameObject().activeInHierarchy() && guide->ShownHint() >= 0;
}

void GamePanel::Pulse(engine::Component* widget, float to, float seconds, engine::Ease ease, bool allAxes) {
    if (!widget) return;
    engine::Ref<engine::GameObject> obj(&widget->gameObject());
    engine::Tweens::get().start(this,
                                {.from = 1.0f,
                                 .to = to,
                                 .seconds = seconds,
                                 .ease = ease,
                                 .loop = engine::Loop::Yoyo,
                                 .target = &widget->transform()},
                                [obj, allAxes](float v) {
                                    if (auto* o = obj.get()) o->transform().setLocalScale({v, v, allAxes ? v : 1.0f});
                                });
}

// Made on first use from the saved coins, with the handler attached only afterwards, so that the
// starting value is not saved back. From then on a change both saves the coins and redraws the
// text; writing to GameData directly would leave this value and the text behind.
BindableProperty<int>& GamePanel::CoinValue() {
    if (!m_CoinValue) {
        m_CoinValue = std::make_unique<BindableProperty<int>>(GameData::GetCoin());
        m_CoinValue->OnChange += [this] {
            GameData::SetCoin(m_CoinValue->Value());
            if (m_Txt_CoinValue) m_Txt_CoinValue->setText(std::to_string(m_CoinValue->Value()));
        };
    }
    return *m_CoinValue;
}

void GamePanel::OnAddCoin(int amount) {
    CoinValue().SetValue(SaturatingAdd(CoinValue().Value(), amount));
    if (amount > 0) CharacterSounds::Play(SoundIds::Coin);
    // After the commit that saves it (the end of the action the coins are part of), so that a
    // tester can match the saved coins against what the log paid; none when the save did not
    // happen (the store has said why, once).
    const int total = CoinValue().Value();
    engine::prefs().afterCommit([amount, total](bool saved) {
        auto& log = engine::EventLog::get();
        if (log.enabled() && saved) log.write("coins", engine::Json{{"amount", amount}, {"total", total}});
    });
}

void GamePanel::ResetState() {
    for (int i = 0; i < static_cast<int>(m_HGroup_Childs.size()); ++i) {
        if (auto* o = m_HGroup_Childs[static_cast<size_t>(i)].get()) o->setActive(true);
        SetSnakeState(i, true);
    }
}

void GamePanel::SetSnakeState(int index, bool isShow) {
    if (index < 0 || static_cast<size_t>(index) >= m_HGroup_Childs.size()) return;
    if (auto* o = m_HGroup_Childs[static_cast<size_t>(index)].get())
        if (auto* img = o->getComponent<engine::Image>()) img->setSprite(isShow ? snake_Show : snake_Dead);
}

void GamePanel::SetSnakeCount() {
    GameManager* gm = GameManager::Existing();
    if (!gm) return;
    // One icon a snake: counting every character but one is wrong as soon as a level holds two
    // children (or a child and an animal).
    int n = 0;
    for (const BaseControl* c : gm->SnackList())
        if (c && c->IsSnack()) ++n;
    if (n <= 0) return;
    for (int i = MaxSnackCount() - 1; i >= n; --i)
        if (i < static_cast<int>(m_HGroup_Childs.size()))
            if (auto* o = m_HGroup_Childs[static_cast<size_t>(i)].get()) o->setActive(false);
    m_snakeCount = n;
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("hud", engine::Json{{"op", "snakes"}, {"icons", std::min(n, MaxSnackCount())}});
}

void GamePanel::OnEatSnake(BaseControl*, BaseControl*) {
    --m_snakeCount;
    SetSnakeState(m_snakeCount, false);
}

void GamePanel::HidePlayerGroup() { SetShown(m_HGroup_PlayerGroup, false); }

void GamePanel::SetInfiniteTime() {
    // Hidden whole: no bar, no sliver of its fill, no warning of an end that never comes.
    m_infiniteTime = true;
    SetShown(m_Txt_timeValue, false);
    SetShown(m_Img_image, false);
    SetShown(m_Img_timeView, false);
    SetShown(m_Txt_TimeRunOut, false);
    GameManager* gm = GameManager::Existing();
    if (!gm) return;
    gm->MoveSpeed = 0;
    gm->GameTimer().timer = gm->GameTimer().DurationTime - 3.0f;
}

void GamePanel::AddGameTime() {
    if (GameManager* gm = GameManager::Existing()) gm->GameTimer().DurationTime += 30.0f;
}

void GamePanel::update() {
    GameManager* gm = GameManager::Existing();
    if (!gm) return;
    BaseControl* player = gm->localPlayer();
    // 1. The hints: the goal (a duel's own) until the first step, the flip once.
    const bool podium = GameManager::IsPodiumLevel();
    m_hints.Update(*gm, player, podium, GuideShown(), engine::Time::deltaTime());
    float now = gm->NowTime.Value();
    if (now >= 10.0f || m_infiniteTime) {
        if (m_Txt_TimeRunOut && m_Txt_TimeRunOut->gameObject().activeSelf()) SetShown(m_Txt_TimeRunOut, false);
        if (m_Btn_AddTime && m_Btn_AddTime->gameObject().activeSelf()) SetShown(m_Btn_AddTime, false);
    } else {
        if (m_Txt_TimeRunOut && !m_Txt_TimeRunOut->gameObject().activeSelf()) SetShown(m_Txt_TimeRunOut, true);
        if (!gm->hasShowAddTimeBtn && m_Btn_AddTime && !m_Btn_AddTime->gameObject().activeSelf() && player &&
            !player->IsSnack() && MatchPorts::get().Run().rule().extraTime) {
            SetShown(m_Btn_AddTime, true);
            gm->hasShowAddTimeBtn = true;
        }
    }
    // 3. The duel's live snake counter.
    ShowIfChanged(m_Rect_Test, podium);
    if (podium && m_Txt_TestValue) {
        const int live = gm->LiveSnakeCount();
        // Text only when the number changes: this runs every frame.
        if (live != m_shownLive) {
            m_shownLive = live;
            m_Txt_TestValue->setText(std::to_string(live));
        }
    }
    ShowIfChanged(m_Txt_TestValue, podium);
}

void GamePanel::ShowIfChanged(engine::Component* widget, bool shown) {
    if (widget && widget->gameObject().activeSelf() != shown) SetShown(widget, shown);
}

void GamePanel::describeFields(engine::Fields<GamePanel>& f) {
    f.add("snake_Show", &GamePanel::snake_Show).add("snake_Dead", &GamePanel::snake_Dead);
}

void GamePanel::OnEnter() {
    GameManager* manager = GameManager::Existing();
    if (manager && manager->hasShowReviveCountdown) {
        // Back from a revive: the player's snake is alive again.
        SetSnakeState(m_snakeCount, true);
        ++m_snakeCount;
        CharacterSounds::Music(SoundIds::PlayMusic);
    } else {
        CharacterSounds::Music(SoundIds::MenuMusic);
        ResetState();
        m_hints.Reset();
        SetShown(m_Btn_Play, true);
        SetShown(m_Rect_DownGroup, true);
        const LevelRule& rule = MatchPorts::get().Run().rule();
        if (rule.skinButton) SetShown(m_Btn_Skin, true);
        SetShown(m_Btn_Setting, true);
        // The side choice where the level offers it, not on podium levels (a loop level may draw
        // a duel's scene), and not when the command line has already chosen the side.
        if (!GameManager::IsPodiumLevel() && rule.sideChoice &&
            MatchPorts::get().Run().preferredSide == ChildOrSnack::None) {
            UpdateChoseImg();
            ShowChosePanel();
        } else {
            HideChosePanel();
        }
        // Only while the level is still what is shown: a shop opened at once has a camera of
        // its own, which must keep its framing.
        engine::DelayedCalls::get().add(this, 0.1f, [] {
            auto& run = MatchPorts::get().Run();
            if (run.sceneType == SceneType::Level && run.rule().openingView) FllowObject::StartView();
        });
    }
    gameObject().setActive(true);
    m_shownSeconds = -1;
    m_shownLive = -1;
    if (GameManager* gm = GameManager::Existing()) {
        // Replaces any earlier handler: the panel outlives the scene's controller.
        gm->NowTime.OnChange = [this] { ShowCountdown(); };
    }
    ShowCountdown();
    SetShown(m_HGroup_PlayerGroup, true);
}

void GamePanel::OnExit() {
    gameObject().setActive(false);
    m_infiniteTime = false;
    SetShown(m_Txt_timeValue, true);
    SetShown(m_Img_image, true);
    SetShown(m_Img_timeView, true);
}

std::string GamePanel::FormatCountdown(float seconds) {
    // Whole seconds, kept to what the clock shows before they become an integer.
    const float up = std::ceil(seconds);
    const int s = up > 0 ? (up < kMostClockSeconds ? static_cast<int>(up) : kMostClockSeconds) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

void GamePanel::ShowCountdown() {
    GameManager* gm = GameManager::Existing();
    if (!gm) return;
    float v = gm->NowTime.Value();
    // Runs every frame: build the text only when the second it shows changes.
    const float up = std::ceil(v);
    const int seconds = up > 0 ? (up < kMostClockSeconds ? static_cast<int>(up) : kMostClockSeconds) : 0;
    if (m_Txt_timeValue && seconds != m_shownSeconds) {
        // The last seconds tick, while the countdown runs and shows.
        if (seconds < m_shownSeconds && seconds >= 1 && seconds <= kTickFrom && !gm->IsGameOver() &&
            gm->GameSpeed() > 0 && m_Txt_timeValue->gameObject().activeInHierarchy())
            CharacterSounds::Play(SoundIds::Tick);
        m_shownSeconds = seconds;
        m_Txt_timeValue->setText(FormatCountdown(v));
    }
    float d = gm->GameTimer().DurationTime;
    float share = d > 0 ? v / d : 0.0f;
    if (m_Img_timeView) m_Img_timeView->setFillAmount(share < 0 ? 0 : share > 1 ? 1 : share);
}

bool GamePanel::ReadyToPlay() const {
    // A tap that comes with the scene (a fast second tap on Replay) would start a match whose
    // player is not bound, dressed and timed yet, past a side choice never seen.
    GameManager* gm = GameManager::Existing();
    if (!gm || !gm->localPlayer()) return false;
    return !IsChoseShown() || engine::Time::unscaledTime() - m_choseShownAt >= kPlayAfter;
}

void GamePanel::StartGame() {
    if (!MatchPorts::get().Run().canRunGame || !ReadyToPlay()) return;
    // Play without a choice keeps the level's preset character; the choice is gone then, so
    // that it cannot rebind the player in the middle of the match.
    HideChosePanel();
    SetShown(m_Btn_Play, false);
    SetShown(m_Rect_DownGroup, false);
    SetShown(m_Btn_Skin, false);
    SetShown(m_Btn_Setting, false);
    if (JoystickPanel* j = JoystickPanel::Instance()) j->gameObject().setActive(true);
    if (FllowObject* cam = FllowObject::Get(0)) cam->speed = 20.0f;
    CharacterSounds::Music(SoundIds::PlayMusic);
    if (GameManager* gm = GameManager::Instance()) {
        m_hints.OnPlay(gm->localPlayer());
        gm->GameStart();
    }
}

// The visible Play button is the sign of the start screen, so the back key stops asking to quit
// once StartGame() has hidden it.
bool GamePanel::IsStartScreen() const { return m_Btn_Play && m_Btn_Play->gameObject().activeInHierarchy(); }

// --- the side choice ------------------------------------------------------------------------

void GamePanel::UpdateChoseImg() {
    SkinManager* skins = SkinManager::Instance();
    auto show = [](engine::Image* img, const std::vector<SkinInfo*>& list, ChildOrSnack side) {
        // The saved id is used as a position in the skin list; when it does not fit, the image
        // keeps its sprite.
        int id = GameData::GetChoseSkinId(side);
        // The catalogue may not be loaded (or the saved choice may be out of its range).
        if (!img || id < 0 || static_cast<size_t>(id) >= list.size() || !list[static_cast<size_t>(id)]) return;
        img->setSprite(list[static_cast<size_t>(id)]->Icon());
        img->setColor({1, 1, 1, 1});
    };
    show(m_Img_child, skins->allChildSkinInfo, ChildOrSnack::Child);
    show(m_Img_snack, skins->allSnackSkinInfo, ChildOrSnack::Snack);
}

void GamePanel::ShowChosePanel() {
    m_choseShownAt = engine::Time::unscaledTime();
    if (m_Group_ChoseBg) {
        m_Group_ChoseBg->gameObject().setActive(true);
        m_Group_ChoseBg->setAlpha(1.0f);
        m_Group_ChoseBg->setInteractable(true);
        m_Group_ChoseBg->setBlocksRaycasts(true);
    }
    SetShown(m_Rect_DownGroup, false);
}

// The down group is not brought back here, because StartGame() wants it hidden and ChosePlayer()
// shows it itself.
void GamePanel::HideChosePanel() {
    if (!m_Group_ChoseBg) return;
    m_Group_ChoseBg->setAlpha(0.0f);
    m_Group_ChoseBg->setBlocksRaycasts(false);
}

// Being active is not enough, as HideChosePanel() leaves the group active; alpha and raycasts tell
// the two states apart.
bool GamePanel::IsChoseShown() const {
    return m_Group_ChoseBg && m_Group_ChoseBg->gameObject().activeInHierarchy() && m_Group_ChoseBg->alpha() > 0.0f &&
           m_Group_ChoseBg->blocksRaycasts();
}

void GamePanel::ChosePlayer(ChildOrSnack type) {
    // The consent dialog holds the game: the overlay stays for another tap.
    if (!MatchPorts::get().Run().canRunGame) return;
    if (SetLocalPlayer* binder = SetLocalPlayer::Existing()) binder->SetPlayer(type);
    HideChosePanel();
    SetShown(m_Rect_DownGroup, true);
    if (GameManager* gm = GameManager::Existing()) gm->ResetGameTime();
}
