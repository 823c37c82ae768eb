/*
 * Watches for a snake coming near a toilet and plays a single timed dive, and also holds a
 * separate scripted jump to a point and back. update drives a small state machine that checks one
 * toilet a frame; its Off state ends the watch. Dive sets the snake up at once and leaves the rest
 * to delayed calls, so its later steps must undo what the first ones changed: invincibility,
 * agent, joystick and camera. JumpToPoint works out the flight times that the Arc routine then
 * plays frame by frame.
 */
#include "characters/JumpToToilet.h"

#include <cmath>
#include <string>

#include "characters/BeEatEffect.h"
#include "characters/CharacterPorts.h"
#include "characters/MatchContext.h"
#include "characters/SnackControl.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using engine::Vec3;

namespace {
// The camera's timeline: 1.0 s to the toilet, 2.2 s of waiting and 0.5 s back make 3.7 s, so it is
// with the snake again before the model reappears at 4.2 s.
constexpr float kToToilet = 1.0f;
constexpr float kCameraWaits = 2.2f;
constexpr float kCameraBack = 0.5f;
constexpr Vec3 kMarkAt{0, 0.74f, 0.43f};
// The snake is seen going in and coming out: its model is away in between.
constexpr float kGoneFrom = 0.5f;
constexpr float kGoneUntil = 4.2f;

void Log(const char* op, const engine::GameObject& snake, const engine::GameObject* toilet = nullptr) {
    auto& log = engine::EventLog::get();
    if (!log.enabled()) return;
    engine::Json r{{"op", op}, {"snake", snake.name()}};
    if (toilet) r["toilet"] = toilet->name();
    log.write("toilet", r);
}

/// Moves `marker` from where it stands to `to` over `seconds`, then runs `done`.
void Glide(const engine::Object* owner, engine::GameObject& marker, const Vec3& to, float seconds,
           std::function<void()> done) {
    // Held as a reference because the marker may be destroyed while the tween runs; the start
    // position is taken once, here.
    engine::Ref<engine::GameObject> m(&marker);
    const Vec3 from = marker.transform().position();
    engine::Tweens::get().start(
        owner, {.from = 0, .to = 1, .seconds = seconds, .target = &marker.transform()},
        [m, from, to](float k) {
            if (auto* o = m.get()) o->transform().setPosition(Vec3::lerp(from, to, k));
        },
        std::move(done));
}
}  // namespace

void JumpToToilet::describeFields(engine::Fields<JumpToToilet>& f) {
    f.add("jumpPoint", &JumpToToilet::jumpPoint)
        .add("UpSpeed", &JumpToToilet::UpSpeed)
        .add("MaxH", &JumpToToilet::MaxH);
}

// Grows with the snake's scale: 1.5 at scale 1, 3.05 at scale 2.
float JumpToToilet::TriggerDistance() const { return (transform().lossyScale().x - 1.0f) * 1.55f + 1.5f; }

void JumpToToilet::start() {
    m_toilets.clear();
    for (const auto& o : engine::SceneManager::get().activeScene().objects())
        if (o->activeInHierarchy() && !o->isDestroying() && o->getComponent<Toilet>()) m_toilets.emplace_back(o.get());
    control = gameObject().getComponent<SnackControl>();
    // FindNearToilet uses the control and the first list entry without testing for them, so the
    // watch starts only when both exist.
    if (!control || m_toilets.empty()) return;
    // Measured once: a later change of scale does not alter it, and Dive places the snake by the
    // same value.
    m_dis = TriggerDistance();
    m_phase = Phase::Look;
}

void JumpToToilet::update() {
    if (m_phase != Phase::Off) FindNearToilet();
}

// One step a frame, as a routine that waits a frame between its checks: the open-air test, then
// one toilet a frame, then a frame's rest before it looks again.
void JumpToToilet::FindNearToilet() {
    // With three toilets a round takes four frames: the first toilet is checked in the same frame
    // as the Look tests, the others in the next two, and the fourth frame rests.
    if (m_phase == Phase::Rest) {
        m_phase = Phase::Look;
        return;
    }
    if (m_phase == Phase::Look) {
        if (MatchContext::Current()->IsGameOver() || !control->IsSnack() || control->IsDirty) {
            // The toilet is used once: nothing restarts the watch.
            m_phase = Phase::Off;
            return;
        }
        // A dive is an escape in a running match: none before Play or while the match is held.
        if (control->IsHiding() || MatchContext::Current()->GameSpeed() <= 0) return;
        // Reached only when the tests above pass; while they hold the dive back, the phase stays
        // Look and they run again next frame.
        m_check = 0;
        m_phase = Phase::Toilets;
    }
    const int n = static_cast<int>(m_toilets.size());
    // A toilet destroyed since start gives null here and is passed over, but still uses up its
    // frame.
    if (engine::GameObject* t = m_toilets[static_cast<size_t>(m_check)].get()) {
        if (Vec3::distance(t->transform().position(), transform().position()) < m_dis) {
            // Switched off before the dive, so the following updates cannot start a second one.
            m_phase = Phase::Off;
            Dive(*t);
            return;
        }
    }
    if (++m_check >= n) m_phase = Phase::Rest;
}

void JumpToToilet::Dive(engine::GameObject& toilet) {
    SnackControl* snake = control;
    const Vec3 t = toilet.transform().position();
    Vec3 o = t - transform().position();
    // Flattened, so a difference in height does not tilt the snake when it turns to the toilet.
    o.y = 0;
    Log("dive", gameObject(), &toilet);

    // 1, 2. The camera marker; for the player's snake the camera goes over to the toilet.
    engine::GameObject* marker = engine::SceneManager::get().createObject("ToiletCamera");
    const bool player = snake->IsLocalPlayer.Value();
    CharacterPorts& ports = CharacterPorts::get();
    bool hidJoystick = false;
    engine::Ref<engine::GameObject> cameraWas;
    bool redirected = false;
    if (player) {
        marker->transform().setPosition(transform().position());
        if (CharacterScreens* screens = ports.screens) {
            // Remembers whether the joystick was showing, so the end of the dive brings back only
            // one that was hidden here.
            hidJoystick = screens->JoystickShown();
            screens->SetJoystickShown(false);
        }
        if (CharacterCamera* cam = ports.camera; cam && cam->Exists()) {
            // The old target has to be read before the marker replaces it; both later hand-backs
            // use this reference.
            cameraWas = cam->Target();
            cam->SetTarget(marker);
            redirected = true;
            engine::Ref<engine::GameObject> m(marker);
            Glide(this, *marker, t, kToToilet, [this, m, cameraWas] {
                engine::DelayedCalls::get().add(this, kCameraWaits, [this, m, cameraWas] {
                    // The snake's position is read after the wait, so the marker glides to where
                    // the snake is then, not to where the dive began.
                    if (auto* mk = m.get())
                        Glide(this, *mk, transform().position(), kCameraBack, [cameraWas] {
                            if (CharacterCamera* c = CharacterPorts::get().camera) c->SetTarget(cameraWas.get());
                        });
                });
            });
        }
    }

    // 3. The snake goes in, untouchable, from exactly the trigger distance.
    snake->IsInvincible = true;
    // The agent goes off before the position is set, as it would otherwise pull the snake back to
    // the walkable mesh.
    snake->SetAgentEnabled(false);
    // A snake exactly above or below the toilet leaves no horizontal direction to normalize, so
    // its own forward is used.
    const Vec3 dir = o.sqrLength() > 1e-8f ? o.normalized() : transform().forward();
    transform().setRotation(engine::Quat::lookRotation(dir));
    // With a trigger distance of 1.5 and the toilet at x = 10, a snake facing +x is put at 8.5, at
    // the toilet's height.
    transform().setPosition(t - dir * m_dis);
    snake->SetJumpAnim();
    engine::Ref<engine::GameObject> model(snake->Model() ? &snake->Model()->gameObject() : nullptr);
    auto& calls = engine::DelayedCalls::get();
    calls.add(this, kGoneFrom, [model] {
        if (auto* m = model.get()) m->setActive(false);
    });
    calls.add(this, kGoneUntil, [model] {
        if (auto* m = model.get()) m->setActive(true);
    });

    // 4. Dirty, with one bite more.
    calls.add(this, kDirtyAt, [this] {
        control->PlayerHealth += 1;
        control->SetDirtyMat();
        Log("dirty", gameObject());
    });

    // 5. Back: catchable and walking again, the controls and the camera given back, and the
    //    bite mark on it for good.
    calls.add(this, kBackAt, [this, hidJoystick, redirected, cameraWas] {
        control->IsInvincible = false;
        control->SetAgentEnabled(true);
        CharacterPorts& p = CharacterPorts::get();
        // A match that ended meanwhile keeps its controls put away.
        if (hidJoystick && p.screens && !MatchContext::Current()->IsGameOver()) p.screens->SetJoystickShown(true);
        // Sets the same target as the end of the marker's glide, so the camera's return does not
        // hang on that chain alone.
        if (redirected && p.camera) p.camera->SetTarget(cameraWas.get());
        if (auto* fx = gameObject().getComponent<BeEatEffect>()) fx->ShowDeadEffect(&transform(), kMarkAt, -1);
        Log("out", gameObject());
    });
}

// --- the scripted jump ----------------------------------------------------------------------

void JumpToToilet::JumpToPoint() {
    engine::GameObject* target = jumpPoint.get();
    if (!target) return;
    // The deceleration that uses up UpSpeed exactly at MaxH. From height 0 with UpSpeed 6 and MaxH
    // 3 it is 36 / 6 = 6, and the rise takes 6 / 6 = 1 s.
    addA = UpSpeed * UpSpeed / (2 * MaxH);
    engine::log::info("addA:" + std::to_string(addA));
    m_rise = UpSpeed / addA;
    engine::log::info("T:" + std::to_string(m_rise));
    // The time to drop from MaxH to the target: at target height 0 the numbers above give sqrt(3 *
    // 2 / 6) = 1 s, 2 s in all. A target above MaxH gives 0 instead of the root of a negative
    // number.
    const float fall = std::sqrt(std::max(0.0f, (MaxH - target->transform().position().y) * 2 / addA));
    m_total = m_rise + fall;
    engine::log::info("allTime:" + std::to_string(m_total));
    engine::Routines::get().start(this, Arc(m_total));
}

engine::Routine JumpToToilet::Arc(float allTime) {
    engine::GameObject* target = jumpPoint.get();
    if (!target) co_return;
    // The walkable mesh would pull the snake back to the floor every frame: its agent rests.
    BaseControl* c = control ? static_cast<BaseControl*>(control) : gameObject().getComponent<BaseControl>();
    // Remembered so that an agent that was already off is not switched on at the end.
    const bool hadAgent = c && c->AgentEnabled();
    if (c) c->SetAgentEnabled(false);
    engine::Transform& t = transform();
    float v = UpSpeed;
    float y0 = t.position().y;
    const Vec3 g{target->transform().position().x, 0, target->transform().position().z};
    // Speed along the path: 4 units in 2 s give 2 a second.
    const float h = Vec3::distance(g, t.position()) / allTime;
    const Vec3 d = (g - t.position()).normalized();
    if (d.sqrLength() > 0) t.setRotation(engine::Quat::lookRotation(d));
    float tau = 0;
    while (tau < allTime) {
        const float dt = engine::Time::deltaTime();
        // Tracks the vertical speed for the way back: from 6 it falls to about -6 after 2 s, and
        // the return negates it into a new upward start.
        v -= addA * dt;
        Vec3 p = t.position();
        // Height comes from the elapsed time, not from adding up steps: at 1 s, 6 - 3 = 3, the
        // peak.
        p.y = y0 + UpSpeed * tau - addA / 2 * tau * tau;
        t.setPosition(p + d * h * dt);
        tau += dt;
        co_await engine::WaitForEndOfFrame{};
    }
    // Two seconds at 1800 degrees a second, ten full turns.
    for (float spun = 0; spun < 2.0f; spun += engine::Time::deltaTime()) {
        t.setRotation(engine::Quat::yaw(1800 * engine::Time::deltaTime()) * t.rotation());
        co_await engine::WaitForEndOfFrame{};
    }
    tau = 0;
    // The return starts from the height where the first arc really ended.
    y0 = t.position().y;
    // Undoes the spin. The snake faces the target again while the step below moves it the opposite
    // way, so it travels back tail first.
    if (d.sqrLength() > 0) t.setRotation(engine::Quat::lookRotation(d));
    while (tau < allTime) {
        const float dt = engine::Time::deltaTime();
        Vec3 p = t.position();
        p.y = y0 + (-v) * tau - addA / 2 * tau * tau;
        t.setPosition(p - d * h * dt);
        tau += dt;
        co_await engine::WaitForEndOfFrame{};
    }
    if (c && hadAgent) c->SetAgentEnabled(true);
}
