#include "ui/LevelData.h"

#include "characters/BaseControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "match/GameManager.h"
#include "presentation/FllowObject.h"
#include "ui/GuidePanel.h"
#include "ui/SetLocalPlayer.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
using L = ConstDefine::Listener;

// Speed 0 stands in for a missing match, so no rule takes it for a running one.
float Pace() {
    GameManager* gm = GameManager::Existing();
    return gm ? gm->GameSpeed() : 0.0f;
}
}  // namespace

void ShowGuideHint(int hint) {
    // A hint speaks to one side: the other side's player is not told what its opponent should do.
    GameManager* gm = GameManager::Existing();
    const BaseControl* player = gm ? gm->localPlayer() : nullptr;
    if (!player || player->Side() != GuidePanel::HintSide(hint)) return;
    if (auto* guide = dynamic_cast<GuidePanel*>(UIPanelManager::Instance().PushPanel(UIPanelType::GuidePanel)))
        guide->SetGuideString(hint);
}

// --- level 1 ----------------------------------------------------------------------------------

void LevelData1::Update() {
    // `myTimer` doubles as the phase: null while waiting for the touch, set while the delay runs.
    // The delay counts plain frame time, so a drop in speed after the touch does not hold it.
    if (!isinit) return;
    // 1. The first touch while the match runs.
    if (!myTimer) {
        if (Pace() >= 0.8f && engine::UiRenderer::get().isPointerDown()) myTimer = std::make_unique<MyTimer>(kDelay);
        return;
    }
    // 2.
    myTimer->OnUpdate(engine::Time::deltaTime());
    if (!myTimer->IsFinish()) return;
    ShowGuideHint(m_hint);
    isinit = false;
    myTimer.reset();
}

void LevelData1::Shutdown() {
    isinit = false;
    myTimer.reset();
}

// --- level 2 ----------------------------------------------------------------------------------

void LevelData2::Init(int level) {
    if (level != kRule) return;
    isinit = true;
    Messenger::AddListener(L::SnakeHide, this, &LevelData2::OnSnakeHide);
    Messenger::AddListener(L::ChargeObject, this, &LevelData2::OnChargeObject);
    m_listening = true;
}

void LevelData2::OnSnakeHide(BaseControl*) {
    // Every snake that hides brings the hint up again.
    ShowGuideHint(m_hint);
    m_shown = true;
}

void LevelData2::OnChargeObject(engine::GameObject*) {
    // Only the guide panel is taken away: a kick after the match ended finds another panel on
    // top, which stays.
    auto& panels = UIPanelManager::Instance();
    if (m_shown && panels.TopPanelType() == UIPanelType::GuidePanel) panels.PopPanel();
    // Ends the rule from inside the message it is handling; a later kick no longer reaches it.
    Shutdown();
}

void LevelData2::Shutdown() {
    isinit = false;
    if (!m_listening) return;
    Messenger::RemoveListener(L::SnakeHide, this, &LevelData2::OnSnakeHide);
    Messenger::RemoveListener(L::ChargeObject, this, &LevelData2::OnChargeObject);
    m_listening = false;
}

// --- level 3 ----------------------------------------------------------------------------------

void LevelData3::Init(int level) {
    if (level != kRule) return;
    isinit = true;
    timer = MyTimer(kHold);
}

void LevelData3::Update() {
    if (!isinit || Pace() <= 0.3f) return;
    // 1.
    timer.OnUpdate(engine::Time::deltaTime());
    // 2.
    if (timer.IsFinish()) {
        ShowGuideHint(m_hint);
        isinit = false;
    }
    // 3. The child stands still until the second has run: the snake's start. A child the player
    // steers is not held (the lesson is the snake's).
    if (GameManager* gm = GameManager::Existing())
        if (BaseControl* child = gm->childPlayer(); child && child != gm->localPlayer())
            child->SetAgentEnabled(timer.IsFinish());
}

// --- level 4 ----------------------------------------------------------------------------------

void LevelData4::Init(int level) {
    if (level != kRule) return;
    isinit = true;
    state = 0;
    Messenger::AddListener(L::SnakeHide, this, &LevelData4::OnSnakeHide);
    Messenger::AddListener(L::ChargeObject, this, &LevelData4::OnChargeObject);
    m_listeningHide = m_listeningCharge = true;
}

void LevelData4::OnSnakeHide(BaseControl*) {
    ShowGuideHint(m_hideHint);
    // Dropped at the first hide, so later ones do not bring this hint up again. The kick listener
    // stays.
    Messenger::RemoveListener(L::SnakeHide, this, &LevelData4::OnSnakeHide);
    m_listeningHide = false;
    state = 1;
}

void LevelData4::OnChargeObject(engine::GameObject*) {
    ShowGuideHint(m_escapeHint);
    state = 2;
    Messenger::RemoveListener(L::ChargeObject, this, &LevelData4::OnChargeObject);
    m_listeningCharge = false;
    isinit = false;
}

void LevelData4::Shutdown() {
    isinit = false;
    // Each listener has its own flag because the two handlers drop theirs at different moments.
    if (m_listeningHide) Messenger::RemoveListener(L::SnakeHide, this, &LevelData4::OnSnakeHide);
    if (m_listeningCharge) Messenger::RemoveListener(L::ChargeObject, this, &LevelData4::OnChargeObject);
    m_listeningHide = m_listeningCharge = false;
}

// --- level -10 --------------------------------------------------------------------------------

void LevelData_10::Update() {
    if (!isinit) return;
    // 1.
    delayTime += engine::Time::deltaTime();
    // With speed 0 and 1.2 s gone nothing happens yet; speed 1 at that point moves the camera over
    // at once, without waiting for the 2 s.
    const bool running = Pace() > 0.5f;
    // 2. From then on the camera stays on the player, whoever it is now.
    if (delayTime >= kFollowAfter || running)
        if (SetLocalPlayer* binder = SetLocalPlayer::Existing())
            if (BaseControl* player = binder->control.get())
                if (FllowObject* cam = FllowObject::Get(0)) cam->target = &player->gameObject();
    // 3. Once, at Play: the hint, and the countdown frozen.
    if (running && !isSend) {
        // Limits the hint and the broadcast to one frame, while `isinit` stays on for the camera.
        isSend = true;
        ShowGuideHint(m_hint);
        Messenger::Broadcast(L::InfiniteTime);
    }
}
