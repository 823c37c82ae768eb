#pragma once
// The launch scene's script: persists itself, starts the kits, reads every content bundle and
// opens the current level. A failed bundle start-up leaves the launch scene as it is.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): the design's name of the launch scene's script
class _LevelStart final : public engine::Component {
public:
    engine::TemplateRef debugConsolePrefab;
    float delayPlay = 0.0f;  ///< not used
    static void describeFields(engine::Fields<_LevelStart>& f);

protected:
    void awake() override;

private:
    engine::Routine LoadFirstLevel();
};
