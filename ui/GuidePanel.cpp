/*
 * Collects the bound hint images once on waking, starts a pulse on each one that exists, and hides
 * them all. After that, choosing a hint only switches objects on and off; the pulses are not
 * restarted.
 */
#include "ui/GuidePanel.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Image.h"

void GuidePanel::awake() {
    AllTextList.clear();
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>())
        for (size_t i = 0; i < bind->size(); ++i) AllTextList.push_back(bind->get<engine::Image>(i));
    for (engine::Image* hint : AllTextList) {
        // A null entry stays in the list, so the hints after it keep their numbers.
        if (!hint) continue;
        engine::Ref<engine::GameObject> obj(&hint->gameObject());
        // The scale runs from 1 to 0.8 in 0.5 s and back, a full pulse each second.
        engine::Tweens::get().start(
            this, {1.0f, kPulseScale, kPulseSeconds, engine::Ease::Linear, engine::Loop::Yoyo, &hint->transform()},
            [obj](float v) {
                if (auto* o = obj.get()) o->transform().setLocalScale({v, v, 1});
            });
    }
    HideAllString();
}

void GuidePanel::HideAllString() {
    for (engine::Image* hint : AllTextList) SetShown(hint, false);
}

void GuidePanel::SetGuideString(int dataIndex) {
    HideAllString();
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= AllTextList.size()) {
        engine::log::error("Out of AllTextList Range");
        return;
    }
    SetShown(AllTextList[static_cast<size_t>(dataIndex)], true);
}

int GuidePanel::ShownHint() const {
    for (size_t i = 0; i < AllTextList.size(); ++i)
        if (AllTextList[i] && AllTextList[i]->gameObject().activeSelf()) return static_cast<int>(i);
    return -1;
}
