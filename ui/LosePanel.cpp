/*
 * Runs the screen after a defeat, which is either a timed revive offer or a plain retry. OnEnter
 * picks one of the two, and the presence of countDownTime records the choice: update counts down
 * only while it exists, and EndOffer turns the offer into the retry layout. The delayed call that
 * reveals the decline button belongs to the offer, so each way out of the offer has to cancel it.
 * The retry and decline buttons lead to the same Retry, while a paid video leads back to the game.
 */
#include "ui/LosePanel.h"

#include <cmath>
#include <string>

#include "characters/BaseControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
using L = ConstDefine::Listener;

// Seconds into the five-second offer before the decline button appears.
constexpr float kDeclineDelay = 3.0f;
// The offer ends once this little is left, so the last second does not sit at "0".
constexpr float kEndAtOrBelow = 0.1f;
}  // namespace

void LosePanel::awake() {
    // The indices follow the template's binding list, so reordering that list means changing them
    // here. Without the binding component the pointers stay null, hence the checks further on.
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Img_lose = bind->get<engine::Image>(0);
        m_Btn_RePlay = bind->get<engine::Button>(1);
        m_Img_Countdown = bind->get<engine::Image>(2);
        m_Img_white = bind->get<engine::Image>(3);
        m_Txt_Countdown = bind->get<engine::Text>(4);
        m_Btn_Revive = bind->get<engine::Button>(5);
        m_Btn_no = bind->get<engine::Button>(6);
    }
    if (m_Btn_RePlay) m_Btn_RePlay->addListener([this] { Retry(); });
    if (m_Btn_no) m_Btn_no->addListener([this] { Retry(); });
    if (m_Btn_Revive) m_Btn_Revive->addListener([this] { OnRevive(); });
}

// OnEnter and OnExit keep the flag; the object's own active state is asked as well, in case
// something else switched the panel off.
bool LosePanel::IsOpen() const { return m_open && gameObject().activeSelf(); }

void LosePanel::OnEnter() {
    m_open = true;
    GameManager* gm = GameManager::Existing();
    BaseControl* player = gm ? gm->localPlayer() : nullptr;
    // A call left from an earlier entry would otherwise show the decline button too early, or over
    // the plain retry.
    engine::DelayedCalls::get().cancel(m_declineCall);
    m_declineCall = 0;
    // Anything missing, a player who is not a snake, or an offer already made in this level leads
    // to the plain retry.
    if (gm && player && player->IsSnack() && !gm->hasShowReviveCountdown) {
        // One revive per level: the flag is cleared only when a level scene starts.
        gm->hasShowReviveCountdown = true;
        countDownTime.emplace(kReviveSeconds);
        nowTime = kReviveSeconds;
        // No countdown value equals -1, so the first number is written even if the last offer
        // ended on the same one.
        m_shownSeconds = -1;
        if (m_Img_white) m_Img_white->setFillAmount(1.0f);
        if (m_Txt_Countdown) {
            m_shownSeconds = static_cast<int>(std::ceil(nowTime));
            m_Txt_Countdown->setText(std::to_string(m_shownSeconds));
        }
        SetShown(m_Img_Countdown, true);
        SetShown(m_Btn_Revive, true);
        SetShown(m_Btn_RePlay, false);
        m_declineCall = engine::DelayedCalls::get().add(this, kDeclineDelay, [this] { SetShown(m_Btn_no, true); });
    } else {
        countDownTime.reset();
        SetShown(m_Img_Countdown, false);
        SetShown(m_Btn_Revive, false);
        SetShown(m_Btn_RePlay, true);
    }
    // Only the delayed call shows the decline button.
    SetShown(m_Btn_no, false);
    gameObject().setActive(true);
    LevelScenes::LevelFailedEvent();
}

void LosePanel::EndOffer() {
    countDownTime.reset();
    // Without this an offer ended early could still bring up the decline button beside the retry.
    engine::DelayedCalls::get().cancel(m_declineCall);
    m_declineCall = 0;
    SetShown(m_Img_Countdown, false);
    SetShown(m_Btn_Revive, false);
    SetShown(m_Btn_no, false);
    SetShown(m_Btn_RePlay, true);
}

void LosePanel::update() {
    if (!countDownTime) return;
    // Tested before the step, so the frame that crosses the limit is still drawn: from 0.12 s to
    // 0.09 s the text stays "1", and the next update ends the offer.
    if (nowTime <= kEndAtOrBelow) {
        EndOffer();
        return;
    }
    GameManager* gm = GameManager::Existing();
    // Without a match controller nothing holds the game: the offer runs at full pace.
    float pace = gm ? gm->GameSpeed() : 1.0f;
    // Unscaled time keeps the countdown independent of the engine's time scale; a GameSpeed of 0
    // holds it.
    countDownTime->OnUpdate(engine::Time::unscaledDeltaTime() * pace);
    // After 1.3 s there are 3.7 s left: the image is filled to 0.74 and the text, rounded up,
    // reads "4".
    nowTime = kReviveSeconds - countDownTime->timer;
    if (m_Img_white) m_Img_white->setFillAmount(nowTime / kReviveSeconds);
    int seconds = static_cast<int>(std::ceil(nowTime));
    if (m_Txt_Countdown && seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        m_Txt_Countdown->setText(std::to_string(seconds));
    }
}

void LosePanel::Retry() {
    LevelFlow::Replay();
    MatchPorts::get().Ads().ShowInterstitial();
}

void LosePanel::OnRevive() {
    // The answer may come much later. It asks whether the panel is open, not whether the offer
    // still runs, so a video paid for after the countdown ended still revives. The callback keeps
    // a bare pointer to this panel, which relies on the panel living for the whole run.
    MatchPorts::get().Ads().ShowRewardedAd("Revive", [this] {
        // A video that pays after the panel was left revives nobody.
        if (!IsOpen()) return;
        LevelFlow::Revive();
        auto& panels = UIPanelManager::Instance();
        // The pop takes the top panel, so it has to come before the push, or it would remove the
        // game panel instead.
        panels.PopPanel();
        panels.PushPanel(UIPanelType::GamePanel);
    });
}

void LosePanel::OnExit() {
    m_open = false;
    countDownTime.reset();
    engine::DelayedCalls::get().cancel(m_declineCall);
    m_declineCall = 0;
    // The retry button is left as it is, since OnEnter sets it in both branches.
    if (m_Img_Countdown && m_Img_Countdown->gameObject().activeSelf()) {
        SetShown(m_Img_Countdown, false);
        SetShown(m_Btn_Revive, false);
    }
    SetShown(m_Btn_no, false);
    gameObject().setActive(false);
    // Whatever time scale was in force, the next screen starts at normal speed.
    engine::Time::setTimeScale(1.0f);
}
