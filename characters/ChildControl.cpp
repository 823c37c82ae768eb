/*
 * Runs a child's frame: it charges or smashes the furniture ahead, bites a snake in reach, dazes
 * the guard with a weapon and counts down the time that weapon stays in hand. The weapon's kind
 * and whether it is held are properties made on first use, and their change handlers swap, show
 * and hide the model. Whether the agent is enabled doubles as a lock: a bitten snake that survives
 * and a struck guard both switch an agent off, which stops the same act from repeating on the next
 * frame. Effects that land later run as delayed calls holding guarded references, since their
 * objects may be gone by then.
 */
#include "characters/ChildControl.h"

#include <algorithm>

#include "characters/BeEatEffect.h"
#include "characters/CanBreakObject.h"
#include "characters/CharacterLayers.h"
#include "characters/CharacterPorts.h"
#include "characters/CharacterSounds.h"
#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "characters/ParentControl.h"
#include "characters/SnackControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "core/SoundIds.h"
#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"

using engine::Vec3;
using L = ConstDefine::Listener;

namespace {
constexpr float kBiteRange = 0.6f;
/// Children walk round the furniture: every area but the bare floor is under a piece (a hiding
/// volume), which snakes walk into and children charge from outside.
constexpr int kChildAreas = engine::nav::areaBit(engine::nav::kAreaWalkable);

const char* WeaponName(EWeapon w) {
    switch (w) {
        case EWeapon::BaseBallBar: return "BaseBallBar";
        case EWeapon::Wrench: return "Wrench";
        default: return "Hammer";
    }
}

}  // namespace

ChildControl::ChildControl() { SetIsSnack(false); }  // known before it wakes: the countdown is sized by it

// The handler is attached after the property has its first value, so making it does not run
// OnWeaponChanged; the weapon already under the hand stays as it is.
BindableProperty<EWeapon>& ChildControl::WeapomType() {
    if (!m_weapomType) {
        m_weapomType = std::make_unique<BindableProperty<EWeapon>>(EWeapon::Hammer);
        m_weapomType->OnChange += [this] { OnWeaponChanged(); };
    }
    return *m_weapomType;
}

// Looks the weapon up again whenever the kept reference is empty or its object is destroyed, and
// may still return null when there is no hand or no such node. The pose is read once, from the
// first weapon found, and later weapons are placed with it.
engine::GameObject* ChildControl::Hammer() {
    if (!m_Hammer.get()) {
        if (auto* hand = rightHandRoot.get())
            if (engine::Transform* h = hand->transform().find("Hammer")) m_Hammer = &h->gameObject();
    }
    engine::GameObject* h = m_Hammer.get();
    if (h && !m_weaponPoseRead) {
        m_weaponPos = h->transform().localPosition();
        m_weapomEuler = h->transform().localEulerAngles();
        m_weaponPoseRead = true;
    }
    return h;
}

// The property must be stored before OnHammerChanged runs, because that handler reads its value
// through m_IsHammer.
BindableProperty<bool>& ChildControl::IsHammer() {
    if (!m_IsHammer) {
        m_IsHammer = std::make_unique<BindableProperty<bool>>(false);
        m_IsHammer->OnChange += [this] { OnHammerChanged(); };
        OnHammerChanged();  // the weapon starts hidden
    }
    return *m_IsHammer;
}

void ChildControl::OnHammerChanged() {
    bool on = m_IsHammer->Value();
    if (auto* h = Hammer()) h->setActive(on);
    if (on) HammerTimer.ReStart();
}

// Calling Hammer() first matters twice: it hides the old weapon, and it reads the hand pose that a
// newly made weapon is given below.
void ChildControl::OnWeaponChanged() {
    if (auto* current = Hammer()) current->setActive(false);
    EWeapon kind = m_weapomType->Value();
    // Weapons already made are reused; an entry whose object has been destroyed counts as absent
    // and is made again.
    if (auto it = m_hasWeaponDict.find(kind); it != m_hasWeaponDict.end() && it->second.get()) {
        m_Hammer = it->second;
    } else {
        engine::GameObject* made = nullptr;
        if (kind == EWeapon::Hammer) {
            if (auto* hand = rightHandRoot.get())
                if (engine::Transform* h = hand->transform().find("Hammer")) made = &h->gameObject();
        } else if (auto* hand = rightHandRoot.get()) {
            made =
                engine::SceneManager::get().instantiate(std::string("Weapon/") + WeaponName(kind), &hand->transform());
            if (made) {
                made->transform().setLocalPosition(m_weaponPos);
                made->transform().setLocalEulerAngles(m_weapomEuler);
            }
        }
        // A weapon template that does not exist leaves the child without a visible weapon.
        m_Hammer = made;
        if (made) m_hasWeaponDict[kind] = made;
    }
    // Tests the pointer instead of calling IsHammer(), which would create the property and run its
    // handler as a side effect.
    if (auto* h = m_Hammer.get()) h->setActive(m_IsHammer && m_IsHammer->Value());
}

void ChildControl::awake() {
    HunterControl::awake();  // also makes this the match's childPlayer
    // Pick-ups and a guard's eyes find the child by its own trigger.
    MakeTriggerBody(CharacterLayers::Child, false);
    if (auto* a = agent()) a->areaMask = kChildAreas;
    // Besides setting the value, this first call brings the property into being, which hides the
    // weapon model.
    IsHammer().SetValue(false);
    ChildIndex = 0;
}

void ChildControl::update() {
    BaseControl::update();
    const float dt = engine::Time::deltaTime();
    MatchContext* gm = MatchContext::Current();
    if (!gm->IsGameOver()) Charge();
    // Runs after the game is over too; EatSnack is what refuses the bite then.
    BiteCheck();
    ShowFatness(dt);
    if (!gm->IsGameOver()) WatchEating();
    HitParent();
    if (IsHammer().Value()) {
        HammerTimer.OnUpdate(dt);
        if (HammerTimer.IsFinish()) IsHammer().SetValue(false);
    }
    if (auto* a = anim()) {
        float run = a->getFloat("RunIndex");
        // Eases towards 1 with a weapon and 0 without. At dt 0.02 a step covers 0.1 of the gap, so
        // 0 goes to 0.1, then 0.19. The clamp makes a frame longer than 0.2 s land on the goal
        // instead of passing it.
        a->setFloat("RunIndex", run + ((IsHammer().Value() ? 1.0f : 0.0f) - run) * std::clamp(dt * 5.0f, 0.0f, 1.0f));
    }
}

// The tag is looked for on the first child of the collider's node, so the order of a piece's
// children matters. Paths that do not lift a piece clear the charge state, so a charge ends on the
// frame the probe loses its piece.
void ChildControl::Charge() {
    Vec3 p = transform().position() + Vec3{0, 0.25f, 0} + transform().forward() * 0.4f;
    engine::Collider* c = CheckCollider(p, 0.4f);
    if (c) {
        engine::Transform* first = c->transform().child(0);
        FurnitureTag* tag = first ? first->gameObject().getComponent<FurnitureTag>() : nullptr;
        if (tag && tag->isActiveAndEnabled()) {
            // A weapon smashes a breakable piece at once instead of lifting it.
            auto* breakable = tag->gameObject().getComponentInParent<CanBreakObject>();
            // A breakable piece with an empty breakObjects list is lifted like any other. One that
            // cannot break at the moment is neither struck nor lifted while the weapon is held.
            if (IsHammer().Value() && breakable && !breakable->breakObjects.empty()) {
                SetChargeState(false);
                if (breakable->canBreak()) {
                    SetAnimTrigger("HammerAttack");
                    breakable->Break(kBreakDelay);
                }
                return;
            }
            Lift(*tag);
            return;
        }
    }
    SetChargeState(false);
}

// The charge time is kept by the piece, not the child. The ratio is broadcast before the flip, so
// listeners get the charge's last value first.
void ChildControl::Lift(FurnitureTag& tag) {
    SetChargeState(true);
    FaceThePiece(tag);
    float ratio = tag.OnUpdateTime(&transform());
    Messenger::Broadcast<int, float, Vec3>(L::ChargeValue, ChildIndex, ratio, BarPosition());
    if (tag.IsAtTime()) TipOver(tag);
}

void ChildControl::FaceThePiece(const FurnitureTag& tag) {
    // Turned to the piece, the probe stays on it; the child stays put instead of sliding along
    // its edge or being jostled off it: a brain's walk is held, the player's child pushing into
    // it stands (walking away from it still walks).
    Vec3 to = tag.transform().position() - transform().position();
    to.y = 0;
    // Standing on the piece's centre gives no direction to turn to.
    if (to.sqrLength() < 1e-6f) return;
    TurnTowards(to, engine::Time::deltaTime() * kFaceRate);
    auto* a = agent();
    if (!a || !a->isActiveAndEnabled()) return;
    // A computer child gets a zero stick, so it always takes the branch that drops its path.
    const engine::Vec2 stick = IsLocalPlayer.Value() ? engine::Joystick::get().value() : engine::Vec2{};
    if (stick.x == 0 && stick.y == 0) {
        a->resetPath();
        return;
    }
    // The stick's axes run against the world's: pushing (0, 1) walks towards -z. Only the sign of
    // the dot product counts, so neither vector is normalized; a positive one means walking into
    // the piece.
    const Vec3 push = -Vec3{stick.x, 0, stick.y};
    if (Vec3::dot(push, to) > 0) a->setVelocity({});
}

void ChildControl::FlipFeedback() {
    CharacterSounds::Play(SoundIds::Flip);
    if (!IsLocalPlayer.Value()) return;
    if (CharacterCamera* cam = CharacterPorts::get().camera) cam->Shake(kShakeAmplitude, kShakeSeconds);
}

void ChildControl::HitParent() {
    MatchContext* gm = MatchContext::Current();
    if (gm->IsGameOver() || !IsHammer().Value()) return;
    ParentControl* parent = gm->parentCtrl();
    // A dazed guard's agent stays off: the strike does not repeat until it recovers.
    if (!parent || !parent->AgentEnabled()) return;
    if (Vec3::distance(parent->transform().position(), transform().position()) >= kStrikeReach) return;
    SetAnimTrigger("HammerAttack");
    // Switched off at the swing and not at the blow: otherwise each frame of the 0.4 s between
    // them would start another strike.
    parent->SetAgentEnabled(false);
    engine::Ref<ParentControl> p(parent);
    engine::DelayedCalls::get().add(this, 0.4f, [p] {
        if (ParentControl* pc = p.get()) pc->BeHit();
    });
}

// Takes the first snake in list order that qualifies, not the nearest, and at most one a frame.
// The agent test also spaces out bites on a snake with health to spare, as EatSnack keeps the
// agent off until the effect ends.
void ChildControl::BiteCheck() {
    if (!AgentEnabled() || IsEatAnim()) return;
    if (auto* a = anim(); a && a->getBool("IsCharge")) return;
    const Vec3 me = transform().position();
    for (BaseControl* c : MatchContext::Current()->SnackList()) {
        if (!c->IsSnack() || c->BeEat || c == this || !c->gameObject().activeInHierarchy()) continue;
        if (!(c->NowState > 0.3f) || c->IsInvincible) continue;
        Vec3 p = c->transform().position();
        p.y = 0;
        if (Vec3::distance(p, me) <= kBiteRange) {
            EatSnack(c);
            return;
        }
    }
}

// A snake with health above 1 loses one point and lives; at 1 or less it is eaten. With health 3,
// two bites only hurt (3 to 2 to 1) and the third eats it.
void ChildControl::EatSnack(BaseControl* control) {
    MatchContext* gm = MatchContext::Current();
    if (!control || gm->IsGameOver() || gm->GameSpeed() < 0.3f) return;
    if (control->PlayerHealth > 1) {
        control->PlayerHealth -= 1;
        // Copied now, so the animation started here and the effect shown 0.25 s later agree even
        // if the snake's state changes in between.
        bool dirty = control->IsDirty;
        SetAnimTrigger(dirty ? "Vomit" : "EatPepper");
        SetAgentEnabled(false);
        engine::Ref<BaseControl> snake(control);
        engine::DelayedCalls::get().add(this, 0.25f, [this, snake, dirty] {
            engine::Ref<engine::GameObject> fire;
            if (dirty) {
                if (auto* s = dynamic_cast<SnackControl*>(snake.get())) {
                    s->SetNormalMat();
                    if (auto* fx = s->gameObject().getComponent<BeEatEffect>(); fx && hasEmojiPos)
                        fx->ShowEmoji(&transform(), &emojiPoss, 2.0f);
                }
            } else if (auto* mouth = MouthPosition.get()) {
                if (auto* f = engine::SceneManager::get().instantiate("FireEffect", &mouth->transform())) {
                    f->transform().setLocalPosition({});
                    f->transform().setLocalRotation(engine::Quat::identity());
                    fire = f;
                }
            }
            // The child stands for 0.25 + 2 = 2.25 s in all. The agent comes back on for a dirty
            // snake too, where `fire` is simply empty.
            engine::DelayedCalls::get().add(this, 2.0f, [this, fire] {
                if (auto* f = fire.get()) engine::GameObject::destroy(f);
                SetAgentEnabled(true);
            });
        });
        return;
    }
    if (control->transform().childCount() <= 1) return;
    control->gameObject().setActive(false);
    // Listeners run before the model is carried off and before BeEat is set here, but with the
    // snake already inactive.
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, this, control);
    EatSnakeAnim();
    CarryModel(*control, control->transform().find("Model"));
    control->BeEat = true;
    SetFatValue(33.33f);
}

void ChildControl::EatSmallSnake(engine::GameObject* target) {
    BaseControl::EatSmallSnake(target);
    SetFatValue(5.0f);
}

void ChildControl::describeFields(engine::Fields<ChildControl>& f) { HunterControl::describeFields(f); }
