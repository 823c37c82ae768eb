/*
 * Spawns short-lived effects under a given parent and hides a snake's body parts one at a time.
 * Both emoji calls go through ShowFrom, which picks anchors and templates at random and hands each
 * pair to ShowEffect. ShowEffect also schedules the removal.
 */
#include "characters/BeEatEffect.h"

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"

engine::GameObject* BeEatEffect::ShowEffect(const engine::TemplateRef& effect, engine::Transform* parent,
                                            const engine::Vec3& localPos, float showTime) {
    if (effect.empty()) return nullptr;
    engine::GameObject* o = engine::SceneManager::get().instantiate(effect.path, parent);
    if (!o) return nullptr;
    o->transform().setLocalPosition(localPos);
    if (showTime >= 0) {
        // The effect can go earlier, for instance along with its parent, so the delayed call
        // checks the Ref first.
        engine::Ref<engine::GameObject> ref(o);
        engine::DelayedCalls::get().add(this, showTime, [ref] {
            if (auto* g = ref.get()) engine::GameObject::destroy(g);
        });
    }
    return o;
}

void BeEatEffect::ShowFrom(const std::vector<engine::TemplateRef>& set, engine::Transform* parent,
                           const std::vector<engine::Vec3>* localPoss, float showTime) {
    if (!localPoss) return;
    // Two emojis need two anchors and at least one template: fewer shows nothing.
    if (localPoss->size() < 2 || set.empty()) {
        engine::log::warning("emojis need two anchors and one template");
        return;
    }
    // A copy, because the used anchor is erased to keep the two emojis apart: with three anchors
    // and a = 1, the second draw is between the old 0 and 2. Templates are not removed, so both
    // emojis may look the same.
    std::vector<engine::Vec3> anchors = *localPoss;
    int a = engine::Random::range(0, static_cast<int>(anchors.size()));
    int t = engine::Random::range(0, static_cast<int>(set.size()));
    ShowEffect(set[static_cast<size_t>(t)], parent, anchors[static_cast<size_t>(a)], showTime);
    anchors.erase(anchors.begin() + a);
    a = engine::Random::range(0, static_cast<int>(anchors.size()));
    t = engine::Random::range(0, static_cast<int>(set.size()));
    ShowEffect(set[static_cast<size_t>(t)], parent, anchors[static_cast<size_t>(a)], showTime);
}

void BeEatEffect::HidePart() {
    // With three parts, index 2 is the last one, for which IsLastPart is true; hiding it makes
    // index 3, and further calls do nothing.
    if (index >= 0 && index < static_cast<int>(bodyParts.size())) {
        if (auto* p = bodyParts[static_cast<size_t>(index)].get()) p->setActive(false);
        ++index;
    }
}

void BeEatEffect::describeFields(engine::Fields<BeEatEffect>& f) {
    f.add("OneEat", &BeEatEffect::OneEat)
        .add("bodyParts", &BeEatEffect::bodyParts)
        .add("emojis", &BeEatEffect::emojis)
        .add("emojis2", &BeEatEffect::emojis2)
        .add("deadEffect", &BeEatEffect::deadEffect);
}
