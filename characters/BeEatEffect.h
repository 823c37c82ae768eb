#pragma once
// On a snake template: the reaction effects (the bite effect, two sets of emojis shown around
// whoever bit it) and the body parts that vanish one per bite of an animal.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class BeEatEffect : public engine::Component {
public:
    bool OneEat = true;
    std::vector<engine::Ref<engine::GameObject>> bodyParts;
    std::vector<engine::TemplateRef> emojis;
    std::vector<engine::TemplateRef> emojis2;
    engine::TemplateRef deadEffect;
    int index = 0;

    /// Shows `effect` under `parent` at `localPos`; destroyed after `showTime` unless negative.
    engine::GameObject* ShowEffect(const engine::TemplateRef& effect, engine::Transform* parent,
                                   const engine::Vec3& localPos, float showTime);
    engine::GameObject* ShowDeadEffect(engine::Transform* parent, const engine::Vec3& localPos, float showTime) {
        return ShowEffect(deadEffect, parent, localPos, showTime);
    }
    /// Two emojis of the first set at two different anchors.
    void ShowEmoji(engine::Transform* parent, const std::vector<engine::Vec3>* localPoss, float showTime) {
        ShowFrom(emojis, parent, localPoss, showTime);
    }
    void ShowEmoji2(engine::Transform* parent, const std::vector<engine::Vec3>* localPoss, float showTime) {
        ShowFrom(emojis2, parent, localPoss, showTime);
    }
    void HidePart();
    bool IsLastPart() const { return static_cast<int>(bodyParts.size()) == index + 1; }

    static void describeFields(engine::Fields<BeEatEffect>& f);

protected:
    void start() override { index = 0; }

private:
    void ShowFrom(const std::vector<engine::TemplateRef>& set, engine::Transform* parent,
                  const std::vector<engine::Vec3>* localPoss, float showTime);
};
