#include "match/GameManager.h"

#include "characters/BaseAI.h"
#include "characters/BaseControl.h"
#include "characters/PlayerModel.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "core/TimerExtensions.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "match/GameData.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "match/RunStartUp.h"

namespace {
using L = ConstDefine::Listener;

RunContext& Run() { return MatchPorts::get().Run(); }

// The rules of the level whose countdown this level plays (in the loop, a cycle of levels).
const LevelRule& CountdownRule() {
    RunContext& run = Run();
    return run.rules.Of(LevelScenes::GetLevelIndex(run.level().Value()));
}
ABConfig& AB() { return Run().abConfig; }

const char* SideName(const BaseControl* c) {
    if (!c) return "none";
    return c->IsSnack() ? "snake" : "child";
}

MatchScreens* Screens() { return MatchPorts::get().screens; }
MatchCamera* Camera() { return MatchPorts::get().camera; }
RunAds* Ads() { return MatchPorts::get().ads; }
MatchPodium* Podium() { return MatchPorts::get().podium; }

// A duel is lost only by eating fewer snakes than the rival; a tie is a win.
bool BehindOnPodium() {
    // With 3 against 3 the player is not behind, and without a podium nobody is.
    MatchPodium* p = Podium();
    return p && p->Kills(0) < p->Kills(1);
}
// How long the podium waits after the duel is decided before it takes over.
constexpr float kPodiumAfter = 1.5f;

}  // namespace

int GameManager::Level() const { return Run().level().Value(); }
int GameManager::SceneLevel() const { return Run().SceneLevel(); }
const LevelRule& GameManager::Rule() const { return Run().rule(); }
const LevelRule& GameManager::SceneRule() const { return Run().rules.Of(SceneLevel()); }
float GameManager::OpponentSpeed() const { return AB().aiSpeed; }

GameManager::GameManager() : m_gameTimer(std::make_unique<MyTimer>(ConstDefine::GameTime)) {}
GameManager::~GameManager() = default;

void GameManager::describeFields(engine::Fields<GameManager>& f) {
    f.add("SpeedBuff", &GameManager::SpeedBuff)
        .add("SnackPrefabs", &GameManager::SnackPrefabs)
        .add("ChildPrefabs", &GameManager::ChildPrefabs)
        .add("MoveSpeed", &GameManager::MoveSpeed);
}

// --- creation ------------------------------------------------------------------------------

void GameManager::SizeCountdown(float seconds) {
    // A new timer replaces the old one, so time already used is not carried over. NowTime is the
    // time left, and setting it here makes it right before the first update.
    m_gameTimer = std::make_unique<MyTimer>(seconds);
    NowTime.SetValue(m_gameTimer->DurationTime - m_gameTimer->timer);
}

void GameManager::awake() {
    // 1. The player's markers and the skin catalogue exist before anything needs them.
    if (MatchScreens* screens = Screens()) screens->Prepare();
    // 2. The countdown before a side is chosen.
    SizeCountdown(AB().MatchLength(CountdownRule(), ChildOrSnack::None, false));
    // 3.
    hasShowAddTimeBtn = false;
    hasShowReviveCountdown = false;
    // 5.-6. Clear whatever the previous scene left, keep the hidden joystick panel at the
    //    bottom, then the scene's first panel.
    using Screen = MatchScreens::Screen;
    Screen first = Screen::Start;
    switch (Run().sceneType) {
        case SceneType::Level: first = Screen::Start; break;
        case SceneType::SkinScene: first = Screen::SkinShop; break;
        case SceneType::GetNewSkin:
        case SceneType::GetNewProp: {
            // Back from the showroom: the level just won reopens on its win panel, decided.
            const std::string& scene = engine::SceneManager::get().activeScene().name();
            if (scene != ConstDefine::specialScene) {
                m_isGameOver = true;
                first = Screen::Win;
            } else {
                first = Run().sceneType == SceneType::GetNewSkin ? Screen::SkinReward : Screen::PropReward;
            }
            break;
        }
    }
    if (MatchScreens* screens = Screens()) screens->OpenScene(first);
    // 7.
    Messenger::AddListener(L::ChargeObject, this, &GameManager::OnChargeObject);
    Messenger::AddListener(L::Revive, this, &GameManager::ReviveListener);
    m_listening = true;
    // 8. Once per run: the run's start-up (RunStartUp).
    RunStartUp::FirstScene(*this);
}

void GameManager::start() { engine::Routines::get().start(this, FirstFrame()); }

engine::Routine GameManager::FirstFrame() {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    if (RunAds* ads = Ads()) ads->ShowBanner();
    if (isActiveAndEnabled()) {
        Messenger::AddListener(L::EatSnake, this, &GameManager::EatSnackListener);
        m_listeningEat = true;
    }
    if (SnackList().size() > 6) {
        Messenger::Broadcast(L::HidePlayerGroup);
        // A crowded level's longer countdown is the default until a side is chosen: a side
        // tapped on the start screen comes later and sizes it again; one chosen on the command
        // line came earlier and keeps what it sized, as the tap would have.
        if (!m_countdownBySide) {
            m_gameTimer->DurationTime = 30.0f;
            NowTime.SetValue(30.0f);
            auto& log = engine::EventLog::get();
            if (log.enabled()) log.write("match", engine::Json{{"op", "reset"}, {"duration", 30.0}});
        }
    } else if (MatchScreens* screens = Screens()) {
        screens->ShowSnakeCount();
    }
}

void GameManager::onDisable() {
    if (m_listening) {
        Messenger::RemoveListener(L::ChargeObject, this, &GameManager::OnChargeObject);
        Messenger::RemoveListener(L::Revive, this, &GameManager::ReviveListener);
        m_listening = false;
    }
    // This has its own flag because the listener is added two frames after the others, and a scene
    // can end before that.
    if (m_listeningEat) {
        Messenger::RemoveListener(L::EatSnake, this, &GameManager::EatSnackListener);
        m_listeningEat = false;
    }
}

void GameManager::SetJoystickShown(bool shown) {
    if (MatchScreens* screens = Screens()) screens->SetJoystickShown(shown);
}

// --- the match -----------------------------------------------------------------------------

void GameManager::GameStart() {
    LevelScenes::LevelStartedEvent();
    m_gameSpeed = 1.0f;
    auto& registry = engine::ComponentRegistry::get();
    const CharacterPlay& play = Run().characters;
    int brains = 0;
    for (BaseControl* c : SnackList()) {
        // With autoplay the player's character gets the brain of its side too.
        if (c->IsLocalPlayer.Value() && !play.drivePlayer) continue;
        // Brains join the characters once their types exist; the player's own is the run's
        // model of a player.
        std::string brain = c->IsSnack() ? "SnackAI" : "ChildAI";
        if (c->IsLocalPlayer.Value()) brain = PlayerModels::BrainFor(play.playerModel, c->Side());
        if (!registry.has(brain)) continue;
        auto* ai = dynamic_cast<BaseAI*>(c->gameObject().addComponent(registry.create(brain)));
        if (!ai) continue;
        ai->SetStartPhase(brains++);
        if (!c->IsSnack()) ai->DelayToMove();
    }
    if (Rule().openingView)
        if (MatchCamera* cam = Camera()) cam->FollowPlayer();
    auto& log = engine::EventLog::get();
    if (log.enabled()) log.write("match", engine::Json{{"op", "start"}, {"duration", m_gameTimer->DurationTime}});
    Messenger::Broadcast(L::StartGame);
}

void GameManager::update() {
    if (!Run().canRunGame) return;
    if (!m_isGameOver) m_gameTimer->OnUpdate(MoveSpeed * (engine::Time::deltaTime() * m_gameSpeed));
    NowTime.SetValue(m_gameTimer->DurationTime - m_gameTimer->timer);
    if (NowTime.Value() >= 0.01f) return;
    // Ran out: no more frames and no more listeners, so nothing later can change the outcome.
    setEnabled(false);
    if (m_isGameOver) return;
    DecideAtCountdownEnd();
}

void GameManager::DecideAtCountdownEnd() {
    if (IsPodiumLevel()) {
        if (BehindOnPodium())
            GameFaild("");
        else
            GameWin("Win");
        return;
    }
    BaseControl* player = localPlayer();
    // Without a player character nobody can have lost: the match is won. The child side is the
    // player's side, not "the last child created": a level with two children would otherwise
    // hand the player a win with snakes left whenever another child was created after it.
    if (player && !player->IsSnack()) {
        int live = LiveSnakeCount();
        bool win = AB().abGroup == ABGroup::a ? live == 0 : live < 2;
        if (win)
            GameWin("Win");
        else
            GameFaild("");
        return;
    }
    GameWin("Win");
}

void GameManager::EatSnackListener(BaseControl* eater, BaseControl* eaten) {
    (void)eater;
    BaseControl* player = localPlayer();
    if (!player) return;
    if (Run().CanShake) engine::Kits::get().haptics().heavyImpact();
    if (eaten == player) {
        GameFaild("");
        return;
    }
    if (player->IsSnack() || LiveSnakeCount() != 0) return;
    if (IsPodiumLevel() && BehindOnPodium()) {
        GameFaild("");
        return;
    }
    GameWin("Win");
}

void GameManager::RecordResult(const char* outcome) {
    auto& log = engine::EventLog::get();
    if (!log.enabled()) return;
    log.write("result",
              engine::Json{{"outcome", outcome}, {"level", Run().level().Value()}, {"side", SideName(localPlayer())}});
}

bool GameManager::Decide(bool won) {
    if (m_isGameOver) return false;
    m_isGameOver = true;
    RecordResult(won ? "win" : "fail");
    if (won)
        if (BaseControl* p = localPlayer()) Run().wonSide = p->Side();
    if (IsPodiumLevel()) {
        TimerExtensions::AttachTimer(this, kPodiumAfter, [won] {
            if (MatchPodium* p = Podium()) p->DelaySetGameEnd(won);
        });
        return false;
    }
    SetJoystickShown(false);
    if (MatchScreens* screens = Screens()) screens->CloseMatch();
    return true;
}

void GameManager::GameWin(std::string_view _anim) {
    if (!Decide(true)) return;
    BaseControl* player = localPlayer();
    // A level without a player character has nobody to pose.
    if (player) {
        player->transform().setEulerAngles({0, 0, 0});
        player->KeepFacing = true;
    }
    std::string anim(_anim);
    TimerExtensions::AttachTimer(this, 0.6f, [this, anim] {
        if (BaseControl* p = localPlayer()) {
            if (anim == "Win")
                p->SetWinAnim();
            else
                p->SetAnimTrigger(anim);
        }
    });
    if (player != childPlayer())
        if (BaseControl* child = childPlayer()) child->SetAgentEnabled(false);
    TimerExtensions::AttachTimer(this, 2.2f, [] {
        if (MatchScreens* screens = Screens()) screens->Show(MatchScreens::Screen::Win);
    });
    if (MatchCamera* cam = Camera()) cam->EndOfMatchShot(true);
}

void GameManager::GameFaild(std::string_view _anim) {
    if (!Decide(false)) return;
    if (!_anim.empty())
        if (BaseControl* p = localPlayer()) p->SetAnimTrigger(_anim);
    TimerExtensions::AttachTimer(this, 1.2f, [] {
        if (MatchScreens* screens = Screens()) screens->Show(MatchScreens::Screen::Lose);
    });
    if (Rule().failCloseUp)
        if (MatchCamera* cam = Camera()) cam->EndOfMatchShot(false);
}

// Puts a lost match back into play. It works only for a loss before the countdown's end, because
// update then disables the component and this listener goes with it.
void GameManager::ReviveListener() {
    BaseControl* player = localPlayer();
    if (player) {
        // Comes before the character is activated, so it is never back in play unprotected; the
        // timer below ends this after 2 seconds.
        player->IsInvincible = true;
        player->BeEat = false;
        player->gameObject().setActive(true);
    }
    if (BaseControl* child = childPlayer()) {
        // The agent is off while the child is moved to its new place, and comes back when the
        // player's protection ends.
        child->SetAgentEnabled(false);
        child->RandomPos();
    }
    TimerExtensions::AttachTimer(this, 2.0f, [this] {
        if (BaseControl* p = localPlayer()) p->IsInvincible = false;
        if (BaseControl* c = childPlayer()) c->SetAgentEnabled(true);
    });
    // From here update uses up time again and a new result can be recorded.
    m_isGameOver = false;
    SetJoystickShown(true);
    // Only snakes that are still active are set going again, and the player's own is left out.
    for (BaseControl* c : SnackList())
        if (c->IsSnack() && c != player && c->gameObject().activeSelf()) c->SetAction();
}

void GameManager::ResetGameTime() {
    // The binder's character: at wake-up the player is not bound yet, but the preset is known.
    BaseControl* preset = Screens() ? Screens()->PresetPlayer() : nullptr;
    BaseControl* player = preset ? preset : localPlayer();
    const ChildOrSnack side = player && player->IsSnack() ? ChildOrSnack::Snack : ChildOrSnack::Child;
    const float length = AB().MatchLength(CountdownRule(), side, IsPodiumLevel());
    SizeCountdown(length);
    m_countdownBySide = true;
    auto& log = engine::EventLog::get();
    if (log.enabled()) log.write("match", engine::Json{{"op", "reset"}, {"duration", length}});
}

void GameManager::OnChargeObject(engine::GameObject*) {
    if (Run().CanShake) engine::Kits::get().haptics().heavyImpact();
}

// --- templates ----------------------------------------------------------------------------

engine::GameObject* GameManager::InstanceFrom(const std::vector<engine::TemplateRef>& list, int index) {
    // With an empty list every index throws. The message lists the paths of the templates that
    // could have been chosen.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        std::string text = "[";
        for (size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + list[i].path;
        throw std::out_of_range("out of " + text + "] index");
    }
    return engine::SceneManager::get().instantiate(list[static_cast<size_t>(index)].path);
}

engine::GameObject* GameManager::InstanceSnackIndex(int index) { return InstanceFrom(SnackPrefabs, index); }
engine::GameObject* GameManager::InstanceChildIndex(int index) { return InstanceFrom(ChildPrefabs, index); }
engine::GameObject* GameManager::InstanceSnackRandom() {
    return InstanceFrom(SnackPrefabs, engine::Random::range(0, static_cast<int>(SnackPrefabs.size())));
}
engine::GameObject* GameManager::InstanceChildRandom() {
    return InstanceFrom(ChildPrefabs, engine::Random::range(0, static_cast<int>(ChildPrefabs.size())));
}

// Without a podium port every level counts as an ordinary one.
bool GameManager::IsPodiumLevel() {
    MatchPodium* p = Podium();
    return p && p->IsPodiumLevel();
}
