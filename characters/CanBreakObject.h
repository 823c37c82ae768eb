#pragma once
// A breakable object (a table a weapon smashes, a jar an animal bites open): when it breaks, a
// broken version takes its place, whose pieces fall, lie for a while, sink through the floor
// and are gone 4.5 s after the break. Without a broken version it never breaks.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class CanBreakObject : public engine::Component {
public:
    // --- scene fields ---
    /// The broken version (a template holding BreakObjects).
    engine::TemplateRef breakObjects;
    /// The broken version takes this object's rotation, else its template's.
    bool UseThisRotation = false;
    /// Destroyed when it breaks; otherwise only switched off.
    bool isDestroy = true;

    static constexpr float kPushDown = 500.0f;
    static constexpr float kSinkAfter = 2.5f;

    /// It can still break.
    bool canBreak() const { return m_canBreak; }
    /// Breaks after `delayTime` seconds, once; a second request meanwhile does nothing.
    void Break(float delayTime);

    static void describeFields(engine::Fields<CanBreakObject>& f) {
        f.add("breakObjects", &CanBreakObject::breakObjects)
            .add("UseThisRotation", &CanBreakObject::UseThisRotation)
            .add("isDestroy", &CanBreakObject::isDestroy);
    }

private:
    void BreakNow();
    bool m_canBreak = true;
};
