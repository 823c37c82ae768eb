/*
 * Runs the guard's frame as a chain: ease the walk animation, stop or release the agent by the
 * match's pace, choose someone to chase, catch them if close enough, otherwise walk the route.
 * Chase leaves its choice in m_target, which Catch and Patrol read later in the same frame, so
 * their order matters. Throwing and dazing switch the agent off and leave a delayed call to switch
 * it on again. A spanking ends the match and has no such second half.
 */
#include "characters/ParentControl.h"

#include <algorithm>

#include "characters/AIPatrol.h"
#include "characters/FieldOfView.h"
#include "characters/MatchContext.h"
#include "characters/SnackControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/anim/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"

using engine::Vec3;
using L = ConstDefine::Listener;

namespace {
constexpr float kPatrolResend = 0.5f;
// Where a spanked child is put, as an offset in the guard's own axes.
constexpr Vec3 kSpankSpot{0.35f, 0, 0.58f};

// Works on copies, so flattening the heights leaves the callers' points alone. From (3, 2, 4) to
// the origin it gives 5.
float FloorDistance(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    return Vec3::distance(a, b);
}

/// Moves `t` under `parent` keeping where it stands in the world.
void Reparent(engine::Transform& t, engine::Transform* parent) {
    // The world pose is read before the parent changes and written back after it, because a local
    // pose means something else under a new parent.
    const Vec3 pos = t.position();
    const engine::Quat rot = t.rotation();
    t.setParent(parent);
    t.setPosition(pos);
    t.setRotation(rot);
}
}  // namespace

void ParentControl::describeFields(engine::Fields<ParentControl>& f) {
    BaseControl::describeFields(f);
    f.add("ActionCenterObj", &ParentControl::ActionCenterObj)
        .add("actionArea", &ParentControl::actionArea)
        .add("aiPatrol", &ParentControl::aiPatrol)
        .add("walkSpeed", &ParentControl::walkSpeed)
        .add("runSpeed", &ParentControl::runSpeed)
        .add("isPlayKnackDoorAnim", &ParentControl::isPlayKnackDoorAnim)
        .add("vertigoEffect", &ParentControl::vertigoEffect);
}

void ParentControl::awake() {
    BaseControl::awake();
    m_seeView = gameObject().getComponentInChildren<FieldOfView>(true);
    // Without a marker the area is centred where the guard starts.
    m_actionAreaPoint = transform().position();
    if (engine::GameObject* centre = ActionCenterObj.get()) {
        m_actionAreaPoint = centre->transform().position();
        Reparent(centre->transform(), nullptr);
    }
    if (engine::GameObject* stars = vertigoEffect.get()) stars->setActive(false);
}

void ParentControl::start() {
    // Patrol uses this timer without a null check, so it has to exist before the first update.
    checkPatrolTime = std::make_unique<MyTimer>(kPatrolResend);
    if (isPlayKnackDoorAnim) KnackDoor(true);
    // Never in the character list: the guard is the match's own.
    MatchContext::Current()->setParentCtrl(this);
}

FieldOfView* ParentControl::seeView() const { return m_seeView.get(); }

void ParentControl::KnackDoor(bool _true) {
    if (auto* a = anim()) a->setBool("KnackDoor", _true);
}

// Measures the guard's own place, not the target's, and a guard exactly on the radius counts as
// outside.
bool ParentControl::InActionArea() const {
    return FloorDistance(transform().position(), m_actionAreaPoint) < actionArea;
}

void ParentControl::update() {
    const float dt = engine::Time::deltaTime();
    // Comes before the game-over and pause checks so that the animation keeps easing once the
    // guard has stopped.
    Animate(dt);
    MatchContext* gm = MatchContext::Current();
    if (gm->IsGameOver()) return;
    // Before Play, while a video holds the match and on the win panel the guard stands: it
    // must not catch anyone in a match that is not running.
    engine::NavMeshAgent* a = agent();
    // The pace serves as a switch here: 0 pauses the guard, 1 lets it run. A pause also skips
    // Patrol, so its timer stands still.
    const bool paused = gm->GameSpeed() < 0.5f;
    // Every frame: an agent switched back on meanwhile (the end of a daze) obeys it too.
    if (a && a->isActiveAndEnabled() && a->isStopped() != paused) a->setStopped(paused);
    if (paused) return;
    Chase();
    Catch();
    Patrol(dt);
}

void ParentControl::Animate(float dt) {
    engine::NavMeshAgent* a = agent();
    const Vec3 v = a && a->isActiveAndEnabled() ? a->velocity() : Vec3{};
    const float speed = v.length();
    // With walkSpeed 1.5, a speed above 2 asks for 2 (run), one above 0.5 up to 2 asks for 1
    // (walk), and 0.3 stays 0.3, which lets the blend settle to standing.
    const float want = speed > walkSpeed + 0.5f ? 2.0f : speed > 0.5f ? 1.0f : speed;
    // Covers a share of the gap each frame: at 0.02 s that is a fifth, so 0 goes to 0.2, then 0.36
    // on the way to 1. The clamp keeps a frame longer than 0.1 s from overshooting.
    animSpeed = animSpeed + (want - animSpeed) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
    if (auto* an = anim()) an->setFloat("Speed", animSpeed);
    // Near standstill the velocity gives no dependable direction, so the guard keeps its facing.
    if (speed > 0.1f) TurnTowards(v, dt * 10.0f);
}

// Chooses the target afresh each running frame from what the eyes list. Without anyone to chase it
// drops the old target and returns to walking speed, which hands the frame to Patrol.
void ParentControl::Chase() {
    FieldOfView* eyes = m_seeView.get();
    if (!eyes) return;
    // The nearest of those seen; the earlier one on a tie. Someone who cannot be caught (in a
    // toilet, just revived) or is gone is not chased.
    const Vec3 me = transform().position();
    engine::GameObject* best = nullptr;
    float bestD = 0;
    for (const auto& ref : eyes->lookTargetList) {
        engine::GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        const auto* c = o->getComponent<BaseControl>();
        if (!c || c->IsInvincible) continue;
        const float d = Vec3::distance(o->transform().position(), me);
        if (!best || d < bestD) {
            best = o;
            bestD = d;
        }
    }
    engine::NavMeshAgent* a = agent();
    if (!best) {
        m_target.reset();
        if (a) a->setSpeed(walkSpeed);
        return;
    }
    m_target = best;
    if (a) a->setSpeed(runSpeed);
    if (InActionArea()) {
        Move(best->transform().position());
    } else {
        // Outside its area the guard watches: it holds its ground, at run speed.
        Move(me);
        // With no target left, Catch does nothing, so nobody is caught from outside the area.
        m_target.reset();
    }
}

void ParentControl::Catch() {
    engine::GameObject* t = m_target.get();
    // The agent is off during a throw, a daze and after a spanking, and this test then keeps the
    // guard from catching a second character.
    if (!t || !AgentEnabled()) return;
    if (Vec3::distance(t->transform().position(), transform().position()) >= kCatchDistance) return;
    auto* c = t->getComponent<BaseControl>();
    if (!c) return;
    m_targetContrl = c;
    // The type decides the outcome: a SnackControl is thrown and play goes on, while any other
    // character is spanked and the match ends.
    if (auto* s = dynamic_cast<SnackControl*>(c))
        Throw(*s);
    else
        Spank(*c);
}

void ParentControl::Patrol(float dt) {
    AIPatrol* patrol = aiPatrol.get();
    // A chase returns here before the timer advances. A negative index or an empty route also
    // means there is nothing to walk.
    if (m_target.get() || !patrol || patrol->Index() < 0 || patrol->wayPoints.empty()) return;
    if (patrol->IsReach()) patrol->NextWayPoint();
    checkPatrolTime->OnUpdate(dt);
    // The walk order is repeated every half second. After a chase has sent the agent elsewhere,
    // this repeat brings the guard back to its route.
    if (checkPatrolTime->IsFinish()) {
        patrol->GotoCurPoint();
        checkPatrolTime->ReStart();
    }
}

void ParentControl::Throw(SnackControl& s) {
    // BeThrow sets isThrowing only at the end of the carry. Until then the guard's own disabled
    // agent prevents a second throw.
    if (!s.gameObject().activeInHierarchy() || s.isThrowing) return;
    SetAnimTrigger("Throw");
    SetAgentEnabled(false);
    Log("throw", &s);
    engine::Ref<engine::GameObject> oldParent;
    // Remembered before the hand becomes the parent, so the snake can return to its old place in
    // the scene; it stays empty for a snake at the root.
    if (engine::Transform* p = s.transform().parent()) oldParent = &p->gameObject();
    // Has to precede the move to the hand: with the agent off and the body kinematic, neither
    // pulls the snake away while it is carried.
    s.ThrowBefore();
    if (engine::GameObject* hand = rightHandRoot.get()) {
        s.transform().setParent(&hand->transform());
        s.transform().setLocalPosition({});
    }
    engine::Ref<SnackControl> snake(&s);
    // The snake or its old parent may be destroyed during the carry, so both are held as
    // references and looked up again.
    engine::DelayedCalls::get().add(this, kCarrySeconds, [this, snake, oldParent] {
        if (SnackControl* sn = snake.get()) {
            engine::GameObject* back = oldParent.get();
            Reparent(sn->transform(), back ? &back->transform() : nullptr);
            sn->BeThrow(transform().forward() * 400.0f);
        }
        // Outside the snake's branch on purpose: the guard must walk again even if the snake is
        // gone.
        SetAgentEnabled(true);
    });
}

void ParentControl::Spank(BaseControl& c) {
    MatchContext* gm = MatchContext::Current();
    Log("spank", &c);
    BaseControl* player = gm->localPlayer();
    // The caught character is a child, so a player who is a snake wins. A child player, or no
    // player at all, gets the failure.
    if (player && player->IsSnack())
        gm->GameWin("Win");
    else
        gm->GameFaild(c.gameObject().name().find("Child6") != std::string::npos ? "GrilSpank" : "GetSpank");
    // Both agents go off before the pose is written, or they could move the pair out of it.
    SetAgentEnabled(false);
    c.SetAgentEnabled(false);
    SetAnimTrigger("Spank");
    c.transform().setRotation(engine::Quat::lookRotation({1, 0, 0}));
    transform().setRotation(engine::Quat::identity());
    // The guard's rotation was reset just above, so the offset applies along the world axes: a
    // guard at (2, 0, 3) puts the child at (2.35, 0, 3.58).
    c.transform().setPosition(transform().position() + transform().rotation().rotate(kSpankSpot));
    Messenger::Broadcast<int, bool, Vec3>(L::ChargeState, 0, false, Vec3{});
}

void ParentControl::BeHit() {
    // A second strike while dazed finds the agent off and never comes here; a call made some
    // other way while dazed changes nothing.
    if (m_dazed) return;
    m_dazed = true;
    SetAgentEnabled(false);
    SetAnimTrigger("Vertigo");
    Log("daze");
    if (engine::GameObject* stars = vertigoEffect.get()) stars->setActive(true);
    if (FieldOfView* eyes = m_seeView.get()) eyes->gameObject().setActive(false);
    engine::DelayedCalls::get().add(this, kDazeSeconds, [this] {
        // Undoes each step of the strike after kDazeSeconds. Anything added to the daze above
        // needs its counterpart here.
        m_dazed = false;
        SetAnimTrigger("ToNormal");
        SetAgentEnabled(true);
        if (engine::GameObject* stars = vertigoEffect.get()) stars->setActive(false);
        if (FieldOfView* eyes = m_seeView.get()) eyes->gameObject().setActive(true);
        Log("recover");
    });
}

void ParentControl::Log(std::string_view op, const BaseControl* about) const {
    auto& log = engine::EventLog::get();
    // Leaves before the record is built, so a disabled log costs next to nothing.
    if (!log.enabled()) return;
    engine::Json r{{"op", op}, {"guard", gameObject().name()}};
    if (about) r["target"] = about->gameObject().name();
    log.write("guard", r);
}
