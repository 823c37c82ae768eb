#pragma once
// A small haptics script for scenes and templates: a control wired to Impact() gives a light
// pulse while `vibrate` is set. The last one created is the single instance; it starts the
// haptics when created and gives them up when destroyed. No game code calls it.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class VibrationController final : public engine::Component {
public:
    bool vibrate = true;
    static void describeFields(engine::Fields<VibrationController>& f);

    /// The live instance, or null.
    static VibrationController* instance();
    /// One light pulse, when `vibrate` is set.
    void Impact();

protected:
    void awake() override;
    void onDestroy() override;
};
