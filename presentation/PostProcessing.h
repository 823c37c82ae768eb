#pragma once
// The full-screen pass on the main camera: its "_ColorMul" darkens the whole picture for a
// blink that hides a scene change underneath (1 unchanged, -1 black).
#include "core/Singleton.h"

namespace engine {
class ScreenMaterial;
}

class PostProcessing : public Singleton<PostProcessing> {
public:
    static constexpr const char* kSingletonName = "PostProcessing";
    /// One blink of `time` seconds: dark at the midpoint, back at the end.
    void Blink(float time);
    /// How dark the picture is now: 0 as it is, 1 black (a blink's middle part); 0 without a
    /// full-screen pass.
    static float Darkness();

protected:
    void awake() override;

private:
    engine::ScreenMaterial* mat() const;
};
