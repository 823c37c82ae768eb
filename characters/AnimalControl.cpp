#include "characters/AnimalControl.h"

#include <algorithm>

#include "characters/BeEatEffect.h"
#include "characters/CanBreakObject.h"
#include "characters/CharacterLayers.h"
#include "characters/CharacterPorts.h"
#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/anim/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using engine::Vec3;
using L = ConstDefine::Listener;

namespace {
constexpr Vec3 kDeadEffectAt{0, 0.84f, 1.1f};

/// The breakable object on `o` or above it, if it has a broken version.
CanBreakObject* Breakable(engine::GameObject& o) {
    // A piece whose `breakObjects` is empty counts as unbreakable, so a full charge flips it.
    auto* b = o.getComponentInParent<CanBreakObject>();
    return b && !b->breakObjects.empty() ? b : nullptr;
}
}  // namespace

AnimalControl::AnimalControl() { SetIsSnack(false); }

void AnimalControl::describeFields(engine::Fields<AnimalControl>& f) {
    HunterControl::describeFields(f);
    f.add("eatSnackDistance", &AnimalControl::eatSnackDistance)
        .add("canCut", &AnimalControl::canCut)
        .add("canFat", &AnimalControl::canFat);
}

void AnimalControl::awake() {
    HunterControl::awake();
    MakeTriggerBody(CharacterLayers::Animal, false);
    ChildIndex = 0;
}

void AnimalControl::start() {
    eatTime = kEatTime;
    HunterControl::start();
}

void AnimalControl::update() {
    BaseControl::update();
    const float dt = engine::Time::deltaTime();
    MatchContext* gm = MatchContext::Current();
    Charge();
    BiteCheck();
    if (canFat) ShowFatness(dt);
    if (!gm->IsGameOver()) WatchEating();
}

void AnimalControl::Charge() {
    const Vec3 p = transform().position() + Vec3{0, 0.25f, 0} + transform().forward() * 0.6f;
    engine::Collider* c = CheckCollider(p, 0.4f);
    engine::Transform* first = c ? c->transform().child(0) : nullptr;
    FurnitureTag* tag = first ? first->gameObject().getComponent<FurnitureTag>() : nullptr;
    if (!tag || !tag->isActiveAndEnabled()) {
        SetChargeState(false);
        return;
    }
    CanBreakObject* breakable = Breakable(tag->gameObject());
    // A piece already on its way to breaking has nothing more to give.
    if (breakable && !breakable->canBreak()) {
        SetChargeState(false);
        return;
    }
    SetChargeState(true);
    const float ratio = tag->OnUpdateTime(&transform());
    Messenger::Broadcast<int, float, Vec3>(L::ChargeValue, ChildIndex, ratio, BarPosition());
    if (!tag->IsAtTime()) return;
    if (breakable) {
        // It breaks instead of going over: nobody is told of a flip, and the tag goes with it.
        SetChargeState(false);
        SetAnimTrigger("ToTable");
        breakable->Break(0.4f);
        return;
    }
    TipOver(*tag);
}

void AnimalControl::BiteCheck() {
    // With the agent off the animal is resting, flipping or frightened, and a bite now would
    // overlap that action.
    if (!AgentEnabled() || IsEatAnim()) return;
    if (auto* a = anim(); a && a->getBool("IsCharge")) return;
    const Vec3 me = transform().position();
    // Unlike a child, an animal does not pass over a snake a child has marked eaten.
    for (BaseControl* c : MatchContext::Current()->SnackList()) {
        if (!c->IsSnack() || c == this || !c->gameObject().activeInHierarchy()) continue;
        // Written as a negation, so a `NowState` of exactly 0.3 is passed over too.
        if (!(c->NowState > 0.3f) || c->IsInvincible) continue;
        if (Vec3::distance(c->transform().position(), me) <= eatSnackDistance) {
            // The first snake in list order that is in reach gets the bite, even if a later one is
            // closer, and one frame gives at most one bite.
            EatSnake(c);
            return;
        }
    }
}

void AnimalControl::EatSnake(BaseControl* control) {
    MatchContext* gm = MatchContext::Current();
    if (!control || gm->IsGameOver() || gm->GameSpeed() < 0.3f) return;
    // 2. A bite more to take: a dirty snake's too (an animal neither vomits nor cleans it).
    if (control->PlayerHealth > 1) {
        control->PlayerHealth -= 1;
        SetAnimTrigger("EatPepper");
        SetAgentEnabled(false);
        engine::DelayedCalls::get().add(this, 0.25f, [this] {
            engine::Ref<engine::GameObject> fire;
            if (auto* mouth = MouthPosition.get())
                if (auto* f = engine::SceneManager::get().instantiate("FireEffect", &mouth->transform())) {
                    f->transform().setLocalPosition({});
                    f->transform().setLocalRotation(engine::Quat::identity());
                    fire = f;
                }
            engine::DelayedCalls::get().add(this, 1.0f, [this, fire] {
                if (auto* f = fire.get()) engine::GameObject::destroy(f);
                SetAgentEnabled(true);
            });
        });
        return;
    }
    // 3. The effects; a long snake loses one part a bite until its last.
    if (auto* fx = control->gameObject().getComponent<BeEatEffect>()) {
        fx->ShowDeadEffect(&transform(), kDeadEffectAt, 1.0f);
        if (hasEmojiPos) fx->ShowEmoji(&transform(), &emojiPoss, 2.0f);
        if (!fx->OneEat && !fx->IsLastPart()) {
            EatSnakeAnim();
            fx->HidePart();
            if (auto& log = engine::EventLog::get(); log.enabled())
                log.write("animal", engine::Json{{"op", "bite"},
                                                 {"animal", gameObject().name()},
                                                 {"snake", control->gameObject().name()},
                                                 {"part", fx->index}});
            return;
        }
    }
    // 4. A snake in a breakable holder: the holder is bitten open first.
    if (CanBreakObject* holder = canCut ? Breakable(control->gameObject()) : nullptr) {
        EatSnakeAnim();
        SetChargeState(false);
        if (holder->canBreak()) {
            holder->Break(kBottleTest);
            const bool bottle = control->gameObject().name() == "Bottle";
            engine::Ref<BaseControl> snake(control);
            engine::DelayedCalls::get().add(this, kBottleTest, [this, snake, bottle] { BottleTest(snake, bottle); });
        }
        return;
    }
    // 5. Eaten.
    control->gameObject().setActive(false);
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, this, control);
    EatSnakeAnim();
    CarryModel(*control, control->transform().child(0));
    SetFatValue(33.33f);
}

void AnimalControl::BottleTest(engine::Ref<BaseControl> snake, bool bottle) {
    if (!bottle) {
        BaseControl* s = snake.get();
        if (!s) return;
        // It goes with its holder; switched off now, so that the match counts it as eaten at
        // once and not only when the holder's removal reaches it.
        s->gameObject().setActive(false);
        Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, this, s);
        return;
    }
    // The trap: frightened, the animal flies off and the match is lost.
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("animal", engine::Json{{"op", "bottle"}, {"animal", gameObject().name()}});
    if (CharacterCamera* cam = CharacterPorts::get().camera) cam->Disable();
    SetFearingAnim();
    m_frightened = true;
    auto& calls = engine::DelayedCalls::get();
    calls.add(this, kFleeAfter, [this] {
        SetAnimTrigger("Fear");
        engine::Transform* model = Model();
        if (!model) return;
        engine::Ref<engine::GameObject> m(&model->gameObject());
        const Vec3 from = model->position();
        const Vec3 to = transform().position() + Vec3{0, 6, -6};
        engine::Tweens::get().start(
            this, {.from = 0, .to = 1, .seconds = 0.5f, .ease = engine::Ease::Linear, .target = model},
            [m, from, to](float k) {
                if (auto* o = m.get()) o->transform().setPosition(Vec3::lerp(from, to, k));
            },
            [m] {
                if (auto* o = m.get()) o->setActive(false);
            });
    });
    calls.add(this, kFailAfter, [] { MatchContext::Current()->GameFaild(""); });
}

void AnimalControl::SetAgentEnabled(bool enabled) {
    // The bite's own rest ends after the fright has begun: it must not set the animal walking.
    if (enabled && m_frightened) return;
    BaseControl::SetAgentEnabled(enabled);
}

void AnimalControl::EatSmallSnake(engine::GameObject* target) {
    BaseControl::EatSmallSnake(target);
    SetFatValue(5.0f);
}
