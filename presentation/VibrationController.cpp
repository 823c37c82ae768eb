/*
 * Gives a light haptic pulse on request and keeps the live component in the run's state, where
 * awake registers it and onDestroy takes it out. The haptics kit is set up and released along the
 * same two steps.
 */
#include "presentation/VibrationController.h"

#include "core/RunState.h"
#include "engine/kits/Kits.h"

namespace {
struct VibrationRun {
    engine::Ref<VibrationController> instance;
};
}  // namespace

void VibrationController::describeFields(engine::Fields<VibrationController>& f) {
    f.add("vibrate", &VibrationController::vibrate);
}

VibrationController* VibrationController::instance() {
    auto* run = RunState::find<VibrationRun>();
    return run ? run->instance.get() : nullptr;
}

void VibrationController::awake() {
    RunState::get<VibrationRun>().instance = engine::Ref<VibrationController>(this);
    engine::Kits::get().haptics().setup();
}

void VibrationController::onDestroy() {
    engine::Kits::get().haptics().release();
    // A later instance may have registered itself since, so the reference is cleared only while it
    // still points to this one.
    if (auto* run = RunState::find<VibrationRun>(); run && run->instance.get() == this) run->instance.reset();
}

void VibrationController::Impact() {
    if (vibrate) engine::Kits::get().haptics().lightImpact();
}
