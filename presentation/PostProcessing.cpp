/*
 * Blacks the picture out and brings it back by tweening colorMul on the screen material beside it,
 * which Darkness reads back as a share from 0 to 1.
 */
#include "presentation/PostProcessing.h"

#include "engine/render/ScreenMaterial.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

engine::ScreenMaterial* PostProcessing::mat() const { return gameObject().getComponent<engine::ScreenMaterial>(); }

float PostProcessing::Darkness() {
    const PostProcessing* pp = Existing();
    const engine::ScreenMaterial* m = pp ? pp->mat() : nullptr;
    if (!m) return 0.0f;
    // The blink runs the multiplier down to -1 and back: the picture is black from 0 down.
    const float d = 1.0f - m->colorMul;
    // A multiplier of 0.25 gives 0.75; at -1 the difference is 2, held to 1.
    return d < 0.0f ? 0.0f : d > 1.0f ? 1.0f : d;
}

void PostProcessing::awake() {
    if (auto* m = mat()) m->colorMul = 1.0f;
}

void PostProcessing::Blink(float time) {
    engine::ScreenMaterial* m = mat();
    if (!m) return;  // no material: the picture stays as it is
    auto& tweens = engine::Tweens::get();
    // Both halves of a blink have the material as target, so this stops whichever is running
    // before a new one writes the same value.
    tweens.kill(m);
    engine::Ref<engine::ScreenMaterial> ref(m);
    auto set = [ref](float v) {
        if (auto* s = ref.get()) s->colorMul = v;
    };
    tweens.start(this, {.from = m->colorMul, .to = -1.0f, .seconds = time / 2, .target = m}, set,
                 [this, ref, set, time] {
                     if (auto* s = ref.get())
                         engine::Tweens::get().start(
                             this, {.from = s->colorMul, .to = 1.0f, .seconds = time / 2, .target = s}, set);
                 });
}
