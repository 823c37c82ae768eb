#pragma once
// Animation state machines: an Animator runs one controller (a resource file) on its object,
// driven by named parameters the game sets. There is one layer (layer 0). With a `model` (a
// .glb resource holding a skeleton and clips) each state plays a clip on the skeleton, the
// pose the skinned meshes below are drawn in (see SkeletonPlayer for the attachments that
// follow its nodes); every state also keeps a small procedural pose.
//
// Controller file (content/resources/Anim/NAME.json, loaded as "Anim/NAME"):
//
//   {
//     "parameters": [
//       {"name": "Speed",    "kind": "float",   "default": 0},
//       {"name": "IsCharge", "kind": "bool",    "default": false},
//       {"name": "ToEat",    "kind": "trigger"}
//     ],
//     "entry": "Idle",                       // optional; the first state otherwise
//     "anyState": [                          // tried before the current state's own list
//       {"to": "Eat", "conditions": [{"trigger": "ToEat"}],
//        "canSelf": false,                   // may re-enter the state it is in (default false)
//        "except": ["Dead"]}                 // optional: not taken from these states
//     ],
//     "states": [
//       {"name": "Idle", "length": 2.0, "loop": true,
//        "pose": {"bob": 0.01, "freq": 0.5, "squash": 0.02},
//        "transitions": [{"to": "Run", "conditions": [{"param": "Speed", "op": ">", "value": 0.1}]}]},
//       {"name": "Eat", "length": 0.6, "loop": false, "exit": "Idle", "pose": {...}}
//     ]
//   }
//
// clip        the model's clip the state plays (default: the clip named like the state; none:
//             the rest pose), from its start when the state begins, looped with the state or
//             held at its end; "clipSpeed" (default 1) times its rate, which the pose's scaleBy
//             factor also scales (at least a quarter). The previous pose fades out over the
//             pose's blend time.
//
// parameters  kind "float" (default a number), "bool" (default true/false) or "trigger" (starts
//             unset). Names are unique.
// states      name (unique), length in seconds (> 0; 1 when missing), loop (default false),
//             exit: for a non-looping state, the state it goes to once `length` has passed
//             (without one it holds, and stateTime keeps counting), pose, transitions.
// transitions "to" a state by name; "conditions" all hold (none: always). A condition is
//             {"param": P, "op": ">"|"<"|">="|"<="|"=="|"!=", "value": N} on a float,
//             {"param": P, "op": "true"|"false"} on a bool, or {"trigger": T}.
// pose        bob (metres, up), freq (cycles per second; 1/length when missing), lean (degrees
//             forward, held), arm (degrees of arm swing either way), squash (fraction: scale y
//             by 1+squash, x and z by 1-squash/2), spin (degrees per second about up),
//             blend (seconds to cross-fade from the previous pose; 0.15 when missing),
//             once (true: bob, arm and squash make one bump over the state's length instead
//             of cycling), scaleBy (a float parameter, e.g. "Speed", that scales bob, arm,
//             squash, lean and the cycle rate by clamp(value / scaleRef, 0, scaleMax)),
//             scaleRef (default 1), scaleMax (default 1.5). Cycling, bob is |sin| of the
//             cycle (two bounces a cycle), arm its sin, squash -cos of twice it; with freq 0 the
//             cycle stands at its start: no bob or swing and squash held at -squash (flattened).
//
// One tick: the state's time advances; then at most one transition happens: the first "anyState"
// transition whose conditions hold (skipping those into the current state unless canSelf, and
// those excepting the current state), else the first of the current state's own, else the exit
// of a finished non-looping state. The triggers a transition's conditions name are consumed when
// it fires; other triggers stay set until a transition uses them or resetTrigger. The state
// entered starts at time 0. Then the pose is computed.
//
// A missing or malformed file logs a warning naming the file and leaves an empty controller:
// no parameters, no state, every call ignored. Problems inside a good file (an unknown state or
// parameter, a bad condition) log a warning and drop only the piece they are in.
//
// Like the usual engine behaviour, an Animator that is disabled (or whose object goes inactive)
// rewinds to the entry state with default parameters unless keepStateOnDisable is set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/render/PoseSource.h"
#include "engine/resources/JsonFwd.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

/// The procedural pose of the current state, for the renderer. Angles in degrees.
struct AnimPose {
    float bob = 0;       ///< metres up
    float lean = 0;      ///< forward tilt
    float armSwing = 0;  ///< arm angle either way of hanging
    float squash = 0;    ///< y scale 1+squash, x/z 1-squash/2
    float spin = 0;      ///< yaw about up, [0, 360)
};

class Animator : public Component, public PoseSource {
public:
    /// Resource path without ".json", e.g. "Anim/Child". Read in awake.
    std::string controller;
    /// The skeleton and clips: a model's resource path without ".glb", e.g. "Models/Child".
    /// Read in awake; none (or a model that does not load) plays no clips.
    std::string model;
    /// Keep state and parameters across disable/enable.
    bool keepStateOnDisable = false;

    Animator() = default;
    explicit Animator(std::string controllerPath) : controller(std::move(controllerPath)) {}
    ~Animator() override;

    static void describeFields(Fields<Animator>& f);

    // --- parameters: unknown names and kinds that do not fit are ignored ---
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// A trigger that is set and not yet consumed.
    bool isTriggerSet(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // --- states (layer 0) ---
    /// "" with an empty controller.
    std::string_view currentState() const;
    bool isInState(std::string_view name) const;
    bool hasState(std::string_view name) const;
    /// Seconds in the current state.
    float stateTime() const { return m_time; }
    /// stateTime / length (above 1 once a non-looping state is over, or a looping one has cycled).
    float normalizedTime() const;
    /// The current state's length in seconds (0 with no state).
    float stateLength() const;
    /// Goes to the state at time 0 now, without conditions; unknown names are ignored.
    void play(std::string_view state);

    /// Advances the state machine (see the top of this file). Animators::tickAll calls it.
    void tick(float dt);
    const AnimPose& pose() const { return m_pose; }

    // --- controllers ---
    /// True when a controller with at least one state is loaded.
    bool hasController() const { return !m_states.empty(); }
    /// Sets `controller` and loads it now (awake will not load it again). False, with a warning,
    /// when it cannot be used; the animator is then empty.
    bool setController(std::string path);
    /// Uses a controller given as JSON (tests, generated controllers); `what` names it in warnings.
    bool setControllerJson(const Json& doc, std::string_view what);
    /// Plays clips of this model from now on (null: none).
    void setModel(std::shared_ptr<const ModelAsset> m);

    // --- the pose (PoseSource) ---
    const ModelAsset* poseModel() const override { return m_skeleton.model(); }
    const Mat4* poseMatrices() const override { return m_skeleton.pose().empty() ? nullptr : m_skeleton.pose().data(); }
    /// The clip the current state plays, or null.
    const AnimClip* currentClip() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class Animators;

    enum class Kind : uint8_t { Float, Bool, Trigger };
    enum class Op : uint8_t { Greater, Less, GreaterEq, LessEq, Equal, NotEqual, IsTrue, IsFalse, Trigger };
    struct Param {
        std::string name;
        Kind kind = Kind::Float;
        float value = 0;
        bool flag = false;
        float defaultValue = 0;
        bool defaultFlag = false;
    };
    struct Condition {
        int param = -1;
        Op op = Op::Greater;
        float value = 0;
    };
    struct Transition {
        int to = -1;
        bool canSelf = false;
        std::vector<Condition> conditions;
        std::vector<int> except;
    };
    struct PoseSpec {
        float bob = 0, freq = 1, lean = 0, arm = 0, squash = 0, spin = 0;
        float blend = 0.15f;
        bool once = false;
        int scaleParam = -1;
        float scaleRef = 1, scaleMax = 1.5f;
    };
    struct State {
        std::string name;
        float length = 1;
        bool loop = false;
        int exit = -1;
        std::string clipName;  ///< empty: the state's name
        float clipSpeed = 1;
        const AnimClip* clip = nullptr;  ///< resolved against the model
        PoseSpec pose;
        std::vector<Transition> transitions;
    };

    int findParam(std::string_view name) const;
    int findState(std::string_view name) const;
    bool loadPath(const std::string& path);
    bool parse(const Json& doc, std::string_view what);
    bool parseTransition(const Json& j, std::string_view where, std::string_view what, Transition& out);
    bool parseCondition(const Json& j, std::string_view where, std::string_view what, Condition& out);
    void parsePose(const Json& j, std::string_view where, std::string_view what, State& state);
    void warn(std::string_view what, std::string_view text) const;
    void clearController();
    void rewind();
    void enter(int state);
    bool holds(const Transition& t) const;
    void fire(const Transition& t);
    void updatePose(float dt);
    void resolveClips();
    void updateSkeleton(float dt);

    std::vector<Param> m_params;
    std::vector<State> m_states;
    std::vector<Transition> m_any;
    int m_entry = -1;
    int m_state = -1;
    float m_time = 0;
    float m_phase = 0;  ///< cycle position [0, 1)
    float m_spin = 0;   ///< degrees [0, 360)
    AnimPose m_pose;
    AnimPose m_fromPose;
    SkeletonPlayer m_skeleton;
    float m_clipTime = 0;                     ///< seconds into the current state's clip
    bool m_attached = false;                  ///< awoken on an object (warnings name it)
    bool m_loadRequested = false;             ///< setController ran: awake does not load again
    size_t m_slot = static_cast<size_t>(-1);  ///< index in Animators, or -1
};

/// Every active and enabled Animator, ticked once per frame in the animation phase.
class Animators {
public:
    static Animators& get();
    ~Animators();

    /// Ticks each registered animator that is active and enabled, in the order they were
    /// enabled. Animators enabled during the pass wait for the next one; those disabled during
    /// it are skipped. Does not allocate.
    void tickAll(float dt);
    /// Forgets every registration (tests, engine reset).
    void reset();
    /// Registered animators.
    size_t count() const { return m_list.size() - m_holes; }

private:
    friend class Animator;
    Animators() = default;
    void add(Animator& a);
    void remove(Animator& a);
    void compact();

    std::vector<Animator*> m_list;  ///< null where removed
    size_t m_holes = 0;
    bool m_ticking = false;
};

}  // namespace engine
