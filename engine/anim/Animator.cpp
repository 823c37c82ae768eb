/*
 * Runs a state machine read from a JSON controller and turns its current state into a procedural
 * pose and a clip time for the skeleton. parse() resolves state and parameter names to indices, so
 * those lists must keep their order while a controller is in place. Callers set parameters; a tick
 * then takes at most one state change and updates pose and skeleton from the state it ends in.
 * Enabled animators stand in the shared Animators list, whose tickAll() drives them, and they
 * leave it when disabled or destroyed.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonNumbers.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
// Marks an animator that is not in the Animators list.
constexpr size_t kNoSlot = static_cast<size_t>(-1);
/// A non-looping state is over when this close to its length (sums of float frame times).
constexpr float kEndSlack = 1e-4f;

// Result in [0, 360). fmod keeps the sign, so -90 is moved up to 270. A tiny negative such as
// -1e-6 rounds to exactly 360 when moved up, and the last line folds that back to 0.
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

/// The shortest signed way from `from` to `to`, in (-180, 180].
float angleDelta(float from, float to) {
    // From 350 to 10 the wrapped difference is 20, so the way is +20; from 10 to 350 it is 340,
    // which becomes -20.
    float d = wrap360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

// Null when the key is absent. The pointer leads into `j` and must not outlive it.
const Json* member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }
}  // namespace

Animator::~Animator() {
    // The list holds plain pointers, so an animator still in it must leave before its memory goes.
    // The slot test also keeps animators that outlive the list at exit from calling it.
    if (m_slot != kNoSlot) Animators::get().remove(*this);
}

void Animator::describeFields(Fields<Animator>& f) {
    f.add("controller", &Animator::controller)
        .add("model", &Animator::model)
        .add("keepStateOnDisable", &Animator::keepStateOnDisable);
}

// --- parameters --------------------------------------------------------------------------

int Animator::findParam(std::string_view name) const {
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].name == name) return static_cast<int>(i);
    return -1;
}

// An unknown name or a parameter of another kind is ignored silently, here and in the other
// setters; the getters answer 0 or false.
void Animator::setFloat(std::string_view name, float value) {
    int i = findParam(name);
    if (i >= 0 && m_params[i].kind == Kind::Float) m_params[i].value = value;
}

float Animator::getFloat(std::string_view name) const {
    int i = findParam(name);
    return i >= 0 && m_params[i].kind == Kind::Float ? m_params[i].value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    int i = findParam(name);
    if (i >= 0 && m_params[i].kind == Kind::Bool) m_params[i].flag = value;
}

bool Animator::getBool(std::string_view name) const {
    int i = findParam(name);
    return i >= 0 && m_params[i].kind == Kind::Bool && m_params[i].flag;
}

// The flag stays up until a transition that tests it fires or it is reset, so a trigger set in a
// state that has no use for it waits for a later state.
void Animator::setTrigger(std::string_view name) {
    int i = findParam(name);
    if (i >= 0 && m_params[i].kind == Kind::Trigger) m_params[i].flag = true;
}

void Animator::resetTrigger(std::string_view name) {
    int i = findParam(name);
    if (i >= 0 && m_params[i].kind == Kind::Trigger) m_params[i].flag = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    int i = findParam(name);
    return i >= 0 && m_params[i].kind == Kind::Trigger && m_params[i].flag;
}

bool Animator::hasParameter(std::string_view name) const { return findParam(name) >= 0; }

// --- states ------------------------------------------------------------------------------

int Animator::findState(std::string_view name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The view leads into m_states, so it must not be kept across the loading of another controller.
std::string_view Animator::currentState() const {
    return m_state >= 0 ? std::string_view(m_states[m_state].name) : std::string_view();
}

bool Animator::isInState(std::string_view name) const { return m_state >= 0 && m_states[m_state].name == name; }

bool Animator::hasState(std::string_view name) const { return findState(name) >= 0; }

float Animator::stateLength() const { return m_state >= 0 ? m_states[m_state].length : 0.0f; }

// Neither wrapped nor clamped: a looping state of length 2 gives 2.5 after 5 seconds.
float Animator::normalizedTime() const {
    float len = stateLength();
    return len > 0 ? m_time / len : 0.0f;
}

// Enters the state without testing conditions or lowering triggers. Playing the current state
// restarts it; an unknown name changes nothing.
void Animator::play(std::string_view state) {
    int i = findState(state);
    if (i >= 0) enter(i);
}

// The one way into a state for play(), fire() and timed exits; `state` must be a valid index. The
// pose shown now becomes the start of the blend, so a state entered in the middle of another blend
// starts from the mixed pose without a jump. m_spin takes over the shown angle for the same
// reason.
void Animator::enter(int state) {
    m_fromPose = m_pose;
    m_state = state;
    m_time = 0;
    m_clipTime = 0;
    m_phase = 0;
    m_spin = m_pose.spin;
    m_skeleton.beginFade(m_states[static_cast<size_t>(state)].pose.blend);
}

// Returns to the parameter defaults and the entry state without a fade from the old pose. With no
// controller m_entry is -1, which leaves no current state, and tick() then does nothing.
void Animator::rewind() {
    for (Param& p : m_params) {
        p.value = p.defaultValue;
        p.flag = p.defaultFlag;
    }
    m_state = m_entry;
    m_time = 0;
    m_clipTime = 0;
    m_phase = 0;
    m_spin = 0;
    m_pose = {};
    m_fromPose = {};
    m_skeleton.rest();
}

// Every condition must hold; an empty list holds at once. Triggers are only read here and lowered
// in fire(), so one is not used up by a transition whose other conditions fail.
bool Animator::holds(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const Param& p = m_params[c.param];
        bool ok = false;
        switch (c.op) {
            case Op::Greater: ok = p.value > c.value; break;
            case Op::Less: ok = p.value < c.value; break;
            case Op::GreaterEq: ok = p.value >= c.value; break;
            case Op::LessEq: ok = p.value <= c.value; break;
            // No tolerance: the parameter must hold exactly the controller's value.
            case Op::Equal: ok = p.value == c.value; break;
            case Op::NotEqual: ok = p.value != c.value; break;
            case Op::IsTrue: ok = p.flag; break;
            case Op::IsFalse: ok = !p.flag; break;
            case Op::Trigger: ok = p.flag; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Lowers only the triggers this transition tested, so they cannot fire again at the next tick;
// other triggers stay set for later transitions.
void Animator::fire(const Transition& t) {
    for (const Condition& c : t.conditions)
        if (c.op == Op::Trigger) m_params[c.param].flag = false;
    enter(t.to);
}

// Tries the any-state transitions first, then the current state's own, then its timed exit; the
// first that applies wins. With one change per tick, going from A through B to C takes two ticks
// even when both conditions already hold.
void Animator::tick(float dt) {
    if (m_state < 0) return;
    if (!(dt > 0)) dt = 0;  // negative and NaN too
    m_time += dt;

    bool moved = false;
    for (const Transition& t : m_any) {
        // Without this a condition that stays true would re-enter the current state at every tick
        // and hold it at time 0.
        if (t.to == m_state && !t.canSelf) continue;
        bool excepted = false;
        for (int e : t.except) excepted = excepted || e == m_state;
        if (excepted || !holds(t)) continue;
        fire(t);
        moved = true;
        break;
    }
    if (!moved) {
        for (const Transition& t : m_states[m_state].transitions) {
            if (!holds(t)) continue;
            fire(t);  // changes m_state, not the list; the loop ends here
            moved = true;
            break;
        }
    }
    if (!moved) {
        const State& s = m_states[m_state];
        // Reached only when no transition fired, so transitions win over the timed exit. With
        // length 1 the exit is taken from about 0.9999 on. A non-looping state without an exit
        // stays current and its m_time keeps growing.
        if (!s.loop && s.exit >= 0 && m_time >= s.length - kEndSlack) {
            enter(s.exit);
            moved = true;
        }
    }
    // A state entered in this tick is shown at its time 0. Passing dt would advance its phase,
    // spin and clip by time that was spent in the old state.
    updatePose(moved ? 0.0f : dt);
    updateSkeleton(moved ? 0.0f : dt);
}

const AnimClip* Animator::currentClip() const {
    return m_state >= 0 ? m_states[static_cast<size_t>(m_state)].clip : nullptr;
}

void Animator::updateSkeleton(float dt) {
    if (!m_skeleton.bound()) return;
    // tick() has already made sure that there is a current state.
    const State& s = m_states[static_cast<size_t>(m_state)];
    float rate = s.clipSpeed;
    if (const PoseSpec& p = s.pose; p.scaleParam >= 0) {
        float k = m_params[static_cast<size_t>(p.scaleParam)].value / p.scaleRef;
        // The comparison turns NaN into 0 along with negatives. The floor of 0.25 comes after the
        // cap, so the clip keeps at least a quarter of clipSpeed even at parameter 0, where
        // updatePose() scales its movement down to nothing.
        k = !(k > 0) ? 0 : k > p.scaleMax ? p.scaleMax : k;
        rate *= std::max(k, 0.25f);
    }
    // Clip time is summed at the current rate, so a changing parameter alters the speed without a
    // jump in the clip. m_time stays in unscaled seconds.
    m_clipTime += dt * rate;
    m_skeleton.update(s.clip, m_clipTime, s.loop, m_time);
}

void Animator::setModel(std::shared_ptr<const ModelAsset> m) {
    // Before awake() the animator does not ask for its transform, so null is passed; awake() binds
    // again if `model` names one.
    m_skeleton.bind(std::move(m), m_attached ? &transform() : nullptr);
    // The states' clips come from the bound model, so they must be looked up after the bind.
    resolveClips();
}

// Runs after a new model and after a new controller, since either can arrive first. A state
// without a `clip` entry looks for a clip under its own name.
void Animator::resolveClips() {
    for (State& s : m_states) s.clip = m_skeleton.clip(s.clipName.empty() ? std::string_view(s.name) : s.clipName);
}

// Builds the current state's target pose, then mixes it with the pose that enter() saved.
void Animator::updatePose(float dt) {
    const State& s = m_states[m_state];
    const PoseSpec& p = s.pose;
    float k = 1;
    if (p.scaleParam >= 0) {
        // Parameter 3 with scaleRef 2 gives 1.5, or 1.2 if scaleMax is 1.2. The division relies on
        // parsePose() keeping scaleRef above 0.
        k = m_params[p.scaleParam].value / p.scaleRef;
        if (!(k > 0))
            k = 0;
        else if (k > p.scaleMax)
            k = p.scaleMax;
    }

    AnimPose target;
    target.lean = p.lean * k;
    // A single bump over the state's length: about 0 at both ends and 1 halfway. With length 2,
    // half a second gives t = 0.25 and a bump of about 0.71. The clamp keeps a state that is held
    // past its length at the end of the bump instead of starting another.
    if (p.once) {
        float t = m_time / s.length;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        float bump = std::sin(kPi * t);
        target.bob = p.bob * k * bump;
        target.armSwing = p.arm * k * bump;
        target.squash = p.squash * k * bump;
    } else {
        // The phase counts cycles and is summed step by step, so a change of k alters the speed
        // from here on; computing it from m_time would make the pose jump.
        m_phase += dt * p.freq * k;
        m_phase -= std::floor(m_phase);
        // An infinite step leaves NaN after the subtraction, and NaN would stay for good; the
        // phase starts again from 0 instead.
        if (!(m_phase >= 0 && m_phase < 1)) m_phase = 0;
        // At phase 0 bob and arms are at 0 and squash is at its negative extreme. At phase 0.25
        // bob and arms are at full and cos(2a) is -1, so squash has changed sign.
        float a = 2 * kPi * m_phase;
        target.bob = p.bob * k * std::fabs(std::sin(a));  // one bounce per step, two per cycle
        target.armSwing = p.arm * k * std::sin(a);
        target.squash = -p.squash * k * std::cos(2 * a);  // squashed at contact, stretched at the top
    }
    // Spin is in degrees per second and is not scaled by k. The running angle needs its own field
    // because m_pose.spin holds the mixed angle during a blend.
    if (p.spin != 0) {
        m_spin = wrap360(m_spin + p.spin * dt);
        target.spin = m_spin;
    } else {
        m_spin = 0;
    }

    // The target's share grows with the time in the state: with blend 0.2, a quarter of it after
    // 0.05 seconds. A blend of 0 shows the target at once and avoids the division.
    float w = p.blend > 0 ? m_time / p.blend : 1.0f;
    if (w >= 1) {
        m_pose = target;
        return;
    }
    const AnimPose& f = m_fromPose;
    m_pose.bob = f.bob + (target.bob - f.bob) * w;
    m_pose.lean = f.lean + (target.lean - f.lean) * w;
    m_pose.armSwing = f.armSwing + (target.armSwing - f.armSwing) * w;
    m_pose.squash = f.squash + (target.squash - f.squash) * w;
    // Angles take the short way: from 350 to 10 at w = 0.5 gives 0, where a plain mix would give
    // 180.
    m_pose.spin = wrap360(f.spin + angleDelta(f.spin, target.spin) * w);
}

// --- lifecycle ---------------------------------------------------------------------------

void Animator::awake() {
    // Must come first: setModel() and warn() ask for the transform and the object's name only once
    // this is set.
    m_attached = true;
    // A controller given before awake() is already loaded, or has failed with its warning. Loading
    // again here would throw away one set by setControllerJson().
    if (!m_loadRequested) loadPath(controller);
    if (!model.empty()) setModel(ModelLibrary::get().load(model));
}

void Animator::onEnable() { Animators::get().add(*this); }

void Animator::onDisable() {
    Animators::get().remove(*this);
    // Off the list the animator is not ticked by tickAll(), so with keepStateOnDisable it
    // continues from the same state and time when enabled again.
    if (!keepStateOnDisable) rewind();
}

// --- loading -----------------------------------------------------------------------------

void Animator::warn(std::string_view what, std::string_view text) const {
    std::string line = "animator";
    if (m_attached) line += " on " + inQuotes(gameObject().name());
    line += ": ";
    line += what;
    line += ": ";
    line += text;
    log::warning(line);
}

// m_entry must be -1 before rewind(), which copies it into m_state; an old index would point into
// the emptied m_states.
void Animator::clearController() {
    m_params.clear();
    m_states.clear();
    m_any.clear();
    m_entry = -1;
    rewind();
}

bool Animator::setController(std::string path) {
    controller = std::move(path);
    m_loadRequested = true;
    return loadPath(controller);
}

// Leaves the `controller` path as it is; m_loadRequested keeps awake() from loading that path over
// this document.
bool Animator::setControllerJson(const Json& doc, std::string_view what) {
    m_loadRequested = true;
    return parse(doc, what);
}

// The path comes without its extension. On failure the animator ends up empty; it does not fall
// back to the controller it had before.
bool Animator::loadPath(const std::string& path) {
    if (path.empty()) {
        clearController();
        warn("controller", "none set; the animator does nothing");
        return false;
    }
    std::string file = path + ".json";
    std::string why;
    std::optional<Json> doc = Resources::loadJson(file, why);
    if (!doc) {
        clearController();
        warn(file, "cannot be loaded (" + why + "); the animator does nothing");
        return false;
    }
    return parse(*doc, file);
}

// A fault in the structure, such as no usable state, empties the animator and returns false. A
// fault in one entry is warned about, and the entry is skipped or given a default. Parameters are
// read first, then the state names, then the states' contents, because conditions and targets are
// stored as indices into lists that must already be complete.
bool Animator::parse(const Json& doc, std::string_view what) {
    clearController();
    // Drops whatever was read so far, so that no half-read controller can run.
    auto fail = [&](std::string_view why) {
        clearController();
        warn(what, std::string(why) + "; the animator does nothing");
        return false;
    };
    try {
        if (!doc.is_object()) return fail("is not a JSON object");

        // Parameters.
        if (const Json* params = member(doc, "parameters")) {
            if (!params->is_array()) return fail("\"parameters\" is not a list");
            for (size_t i = 0; i < params->size(); ++i) {
                const Json& pj = (*params)[i];
                std::string where = "parameter " + std::to_string(i + 1);
                const Json* name = pj.is_object() ? member(pj, "name") : nullptr;
                if (!name || !name->is_string() || name->get<std::string>().empty()) {
                    warn(what, where + " has no name; skipped");
                    continue;
                }
                Param p;
                p.name = name->get<std::string>();
                where = "parameter " + inQuotes(p.name);
                // Lookups return the first match, so a second parameter of the same name could
                // never be reached.
                if (findParam(p.name) >= 0) {
                    warn(what, where + " is declared twice; the second is skipped");
                    continue;
                }
                const Json* kind = member(pj, "kind");
                std::string k = kind && kind->is_string() ? kind->get<std::string>() : "";
                const Json* def = member(pj, "default");
                if (k == "float") {
                    p.kind = Kind::Float;
                    if (def && !contentFloat(*def, p.defaultValue))
                        warn(what, where + ": default is not a number; 0 is used");
                } else if (k == "bool") {
                    p.kind = Kind::Bool;
                    if (def && def->is_boolean())
                        p.defaultFlag = def->get<bool>();
                    else if (def)
                        warn(what, where + ": default is not true or false; false is used");
                } else if (k == "trigger") {
                    p.kind = Kind::Trigger;
                } else {
                    warn(what, where + ": kind must be \"float\", \"bool\" or \"trigger\"; skipped");
                    continue;
                }
                p.value = p.defaultValue;
                p.flag = p.defaultFlag;
                m_params.push_back(std::move(p));
            }
        }

        // States: names first, so that transitions may name any of them.
        const Json* states = member(doc, "states");
        if (!states || !states->is_array() || states->empty()) return fail("has no \"states\" list");
        // Runs parallel to m_states: a skipped entry is in neither, so index i can differ from the
        // entry's position in the file. The pointers lead into `doc`, which outlives this call.
        std::vector<const Json*> stateJson;
        for (size_t i = 0; i < states->size(); ++i) {
            const Json& sj = (*states)[i];
            const Json* name = sj.is_object() ? member(sj, "name") : nullptr;
            if (!name || !name->is_string() || name->get<std::string>().empty()) {
                warn(what, "state " + std::to_string(i + 1) + " has no name; skipped");
                continue;
            }
            std::string n = name->get<std::string>();
            if (findState(n) >= 0) {
                warn(what, "state " + inQuotes(n) + " is declared twice; the second is skipped");
                continue;
            }
            State s;
            s.name = std::move(n);
            m_states.push_back(std::move(s));
            stateJson.push_back(&sj);
        }
        if (m_states.empty()) return fail("has no usable state");

        for (size_t i = 0; i < m_states.size(); ++i) {
            // m_states no longer grows here, so this reference stays good.
            State& s = m_states[i];
            const Json& sj = *stateJson[i];
            std::string where = "state " + inQuotes(s.name);
            if (const Json* len = member(sj, "length")) {
                float length = 0;
                // Zero must be refused: the default frequency below and the single bump in
                // updatePose() divide by the length.
                if (contentFloat(*len, length) && length > 0)
                    s.length = length;
                else
                    warn(what, where + ": length must be a number of seconds above 0; 1 is used");
            }
            if (const Json* loop = member(sj, "loop")) {
                if (loop->is_boolean())
                    s.loop = loop->get<bool>();
                else
                    warn(what, where + ": loop must be true or false; false is used");
            }
            // Needs `loop` read first, since a looping state drops its exit.
            if (const Json* exit = member(sj, "exit")) {
                int target = exit->is_string() ? findState(exit->get<std::string>()) : -1;
                if (target < 0)
                    warn(what, where + ": exit names no state; the state holds at its end");
                else if (s.loop)
                    warn(what, where + ": a looping state never ends; its exit is ignored");
                else
                    s.exit = target;
            }
            if (const Json* clip = member(sj, "clip")) {
                if (clip->is_string())
                    s.clipName = clip->get<std::string>();
                else
                    warn(what, where + ": clip must be a clip's name; the state's name is used");
            }
            if (const Json* speed = member(sj, "clipSpeed")) {
                // 0 is allowed and holds the clip at time 0.
                if (speed->is_number() && speed->get<double>() >= 0)
                    s.clipSpeed = speed->get<float>();
                else
                    warn(what, where + ": clipSpeed must be a number of 0 or more; 1 is used");
            }
            // Default of one cycle per state length: a length of 0.5 gives 2 cycles a second. It
            // must follow the length and come before parsePose(), which may replace it.
            s.pose.freq = 1.0f / s.length;
            if (const Json* pose = member(sj, "pose")) parsePose(*pose, where, what, s);
            if (const Json* list = member(sj, "transitions")) {
                if (!list->is_array()) {
                    warn(what, where + ": transitions is not a list; ignored");
                } else {
                    // File order is kept, and it is the priority: tick() takes the first
                    // transition that holds. The same goes for anyState.
                    for (size_t t = 0; t < list->size(); ++t) {
                        Transition tr;
                        if (parseTransition((*list)[t], where + " transition " + std::to_string(t + 1), what, tr))
                            s.transitions.push_back(std::move(tr));
                    }
                }
            }
        }

        if (const Json* list = member(doc, "anyState")) {
            if (!list->is_array()) {
                warn(what, "anyState is not a list; ignored");
            } else {
                for (size_t t = 0; t < list->size(); ++t) {
                    Transition tr;
                    if (parseTransition((*list)[t], "anyState transition " + std::to_string(t + 1), what, tr))
                        m_any.push_back(std::move(tr));
                }
            }
        }

        // Index 0 is the first usable state, which is not the file's first if that one was
        // skipped.
        m_entry = 0;
        if (const Json* entry = member(doc, "entry")) {
            int e = entry->is_string() ? findState(entry->get<std::string>()) : -1;
            if (e < 0)
                warn(what, "entry names no state; the first state is used");
            else
                m_entry = e;
        }
    } catch (const std::exception& e) {
        return fail(std::string("cannot be read: ") + e.what());
    }
    // Both steps need the finished lists. rewind() is what moves the animator into m_entry; until
    // then it has had no state since clearController().
    resolveClips();
    rewind();
    return true;
}

// On false `out` may be partly filled, so callers keep it only on true. Targets may be states
// declared later in the file, since all names are registered by now.
bool Animator::parseTransition(const Json& j, std::string_view where, std::string_view what, Transition& out) {
    if (!j.is_object()) {
        warn(what, std::string(where) + " is not an object; skipped");
        return false;
    }
    const Json* to = member(j, "to");
    out.to = to && to->is_string() ? findState(to->get<std::string>()) : -1;
    if (out.to < 0) {
        warn(what, std::string(where) + " goes to no known state" +
                       (to && to->is_string() ? " (" + inQuotes(to->get<std::string>()) + ")" : std::string()) +
                       "; skipped");
        return false;
    }
    if (const Json* self = member(j, "canSelf")) {
        if (self->is_boolean())
            out.canSelf = self->get<bool>();
        else
            warn(what, std::string(where) + ": canSelf must be true or false; false is used");
    }
    if (const Json* except = member(j, "except")) {
        if (!except->is_array()) {
            warn(what, std::string(where) + ": except is not a list of state names; ignored");
        } else {
            for (const Json& e : *except) {
                int s = e.is_string() ? findState(e.get<std::string>()) : -1;
                if (s < 0)
                    warn(what, std::string(where) + ": except names an unknown state " + e.dump() + "; ignored");
                else
                    out.except.push_back(s);
            }
        }
    }
    // With no `conditions` entry the list stays empty and the transition fires whenever tick()
    // reaches it.
    if (const Json* conds = member(j, "conditions")) {
        if (!conds->is_array()) {
            warn(what, std::string(where) + ": conditions is not a list; skipped");
            return false;
        }
        for (size_t i = 0; i < conds->size(); ++i) {
            Condition c;
            if (!parseCondition((*conds)[i], std::string(where) + " condition " + std::to_string(i + 1), what, c))
                return false;  // a transition missing a condition would fire too often: drop it all
            out.conditions.push_back(c);
        }
    }
    return true;
}

// Takes two forms: `trigger` with a parameter name, or `param` with `op` and `value`; `trigger`
// wins if both are there. The operator is matched to the parameter's kind here, which lets holds()
// read the flag or the value without checking the kind.
bool Animator::parseCondition(const Json& j, std::string_view where, std::string_view what, Condition& out) {
    auto bad = [&](const std::string& why) {
        warn(what, std::string(where) + " " + why + "; the transition is skipped");
        return false;
    };
    if (!j.is_object()) return bad("is not an object");
    if (const Json* trig = member(j, "trigger")) {
        out.param = trig->is_string() ? findParam(trig->get<std::string>()) : -1;
        if (out.param < 0 || m_params[out.param].kind != Kind::Trigger) return bad("names no trigger parameter");
        out.op = Op::Trigger;
        return true;
    }
    const Json* param = member(j, "param");
    out.param = param && param->is_string() ? findParam(param->get<std::string>()) : -1;
    if (out.param < 0)
        return bad("names no known parameter" +
                   (param && param->is_string() ? " (" + inQuotes(param->get<std::string>()) + ")" : std::string()));
    const Param& p = m_params[out.param];
    // A trigger named through `param` works as well; its `op` and `value` are not read.
    if (p.kind == Kind::Trigger) {
        out.op = Op::Trigger;
        return true;
    }
    const Json* opj = member(j, "op");
    // A missing or non-text op becomes empty and is refused below. A bool therefore needs the text
    // "true", not the JSON value true.
    std::string op = opj && opj->is_string() ? opj->get<std::string>() : "";
    if (p.kind == Kind::Bool) {
        if (op == "true")
            out.op = Op::IsTrue;
        else if (op == "false")
            out.op = Op::IsFalse;
        else
            return bad("on bool " + inQuotes(p.name) + " needs op \"true\" or \"false\"");
        return true;
    }
    if (op == ">")
        out.op = Op::Greater;
    else if (op == "<")
        out.op = Op::Less;
    else if (op == ">=")
        out.op = Op::GreaterEq;
    else if (op == "<=")
        out.op = Op::LessEq;
    else if (op == "==")
        out.op = Op::Equal;
    else if (op == "!=")
        out.op = Op::NotEqual;
    else
        return bad("on float " + inQuotes(p.name) + " needs op >, <, >=, <=, == or !=");
    const Json* value = member(j, "value");
    if (!value || !contentFloat(*value, out.value)) return bad("needs a number \"value\"");
    return true;
}

// Replaces only what the entry gives; the rest keeps its defaults, including the freq that parse()
// set. Trouble here leads to a warning or a corrected value and never drops the state.
void Animator::parsePose(const Json& j, std::string_view where, std::string_view what, State& state) {
    PoseSpec& p = state.pose;
    std::string at = std::string(where) + " pose";
    if (!j.is_object()) {
        warn(what, at + " is not an object; ignored");
        return;
    }
    auto number = [&](const char* key, float& out) {
        const Json* v = member(j, key);
        if (!v) return;
        if (!contentFloat(*v, out)) warn(what, at + ": " + key + " is not a number; ignored");
    };
    number("bob", p.bob);
    number("freq", p.freq);
    number("lean", p.lean);
    number("arm", p.arm);
    number("squash", p.squash);
    number("spin", p.spin);
    number("blend", p.blend);
    number("scaleRef", p.scaleRef);
    number("scaleMax", p.scaleMax);
    // Negative values are raised to 0 without a warning. A freq of 0 stops the cycle, and a blend
    // of 0 switches poses at once.
    if (p.freq < 0) p.freq = 0;
    if (p.blend < 0) p.blend = 0;
    // Divisor of the scaling in updatePose() and updateSkeleton(). Written this way, the test
    // catches NaN as well.
    if (!(p.scaleRef > 0)) {
        warn(what, at + ": scaleRef must be above 0; 1 is used");
        p.scaleRef = 1;
    }
    if (p.scaleMax < 0) p.scaleMax = 0;
    if (const Json* once = member(j, "once")) {
        if (once->is_boolean())
            p.once = once->get<bool>();
        else
            warn(what, at + ": once must be true or false; ignored");
    }
    if (const Json* by = member(j, "scaleBy")) {
        int i = by->is_string() ? findParam(by->get<std::string>()) : -1;
        // The index refers to m_params, so the parameters must be read before any pose.
        if (i < 0 || m_params[i].kind != Kind::Float)
            warn(what, at + ": scaleBy names no float parameter; the pose is not scaled");
        else
            p.scaleParam = i;
    }
    // Reports misspelt keys, which would otherwise have no effect. A new pose entry must be added
    // to `known` too, or it is reported as unknown although it is read.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static constexpr std::string_view known[] = {"bob",   "freq",     "lean",     "arm",  "squash", "spin",
                                                     "blend", "scaleRef", "scaleMax", "once", "scaleBy"};
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        if (!ok) warn(what, at + ": unknown entry " + inQuotes(it.key()) + "; ignored");
    }
}

// --- the set of animators ----------------------------------------------------------------

Animators& Animators::get() {
    static Animators instance;
    return instance;
}

Animators::~Animators() {
    // Animators destroyed after this (process exit) must not come back to it.
    for (Animator* a : m_list)
        if (a) a->m_slot = kNoSlot;
}

// Remembers the index so that remove() needs no search; an animator already listed is left alone.
// One added during a pass lands behind the part being walked and gets its first tick in the next
// pass.
void Animators::add(Animator& a) {
    if (a.m_slot != kNoSlot) return;
    a.m_slot = m_list.size();
    m_list.push_back(&a);
}

void Animators::remove(Animator& a) {
    // The entry must point back at this animator before it is emptied; otherwise the slot is just
    // forgotten and nobody else's entry is touched.
    if (a.m_slot == kNoSlot || a.m_slot >= m_list.size() || m_list[a.m_slot] != &a) {
        a.m_slot = kNoSlot;
        return;
    }
    // Leaves a hole instead of shifting, because tickAll() may be walking by index and would skip
    // a neighbour. Outside a pass the hole is closed at once.
    m_list[a.m_slot] = nullptr;
    a.m_slot = kNoSlot;
    ++m_holes;
    if (!m_ticking) compact();
}

// Moves the live entries to the front in their order and corrects their slots: a, null, b becomes
// a, b, and b's slot goes from 2 to 1. `w` never passes the entry being read, so nothing unread is
// overwritten.
void Animators::compact() {
    if (m_holes == 0) return;
    size_t w = 0;
    for (Animator* a : m_list)
        if (a) {
            a->m_slot = w;
            m_list[w++] = a;
        }
    m_list.resize(w);
    m_holes = 0;
}

void Animators::tickAll(float dt) {
    if (m_ticking) return;  // a tick inside a tick: the outer pass covers it
    m_ticking = true;
    const size_t n = m_list.size();
    // `n` leaves animators added during the pass for the next one. The second bound covers a
    // reset() from inside a tick, which empties the list.
    for (size_t i = 0; i < n && i < m_list.size(); ++i) {
        Animator* a = m_list[i];
        if (a && a->isActiveAndEnabled()) a->tick(dt);
    }
    m_ticking = false;
    // Must follow the clearing of m_ticking's pass: only now can the holes left by removals during
    // the ticks be closed without moving entries under the loop.
    compact();
}

// Forgets the animators without disabling them. Clearing their slots means a later disable or
// destruction finds nothing to remove, and add() can take them again.
void Animators::reset() {
    for (Animator* a : m_list)
        if (a) a->m_slot = kNoSlot;
    m_list.clear();
    m_holes = 0;
}

}  // namespace engine
