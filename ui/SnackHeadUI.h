#pragma once
// The name tag over a snake of a podium level: the country flag and the name the country
// registry gives its character, floating above it until it is eaten.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class SnackHeadUI final : public engine::Component {
public:
    engine::Ref<engine::GameObject> fllowObject;
    engine::Ref<engine::Image> countryImg;
    engine::Ref<engine::Text> snackName;
    bool canFollow = true;
    static void describeFields(engine::Fields<SnackHeadUI>& f);

    static constexpr float kLift = 1.3f;

protected:
    void start() override;
    void update() override;
};
