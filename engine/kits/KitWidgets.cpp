/*
 * Creates anchored child objects and text labels for the kits' overlays; kitLabel() builds on
 * kitWidget(), so both place things the same way.
 */
#include "engine/kits/KitWidgets.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

GameObject* kitWidget(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject* o = SceneManager::get().createObject(name, &parent.transform());
    auto* rt = o->addComponent<RectTransform>();
    // Anchors {0.1, 0.44} to {0.9, 0.56} span 80% of the parent's width and 12% of its height.
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    return o;
}

Text* kitLabel(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, std::string_view text, int size,
               Color color) {
    auto* t = kitWidget(parent, name, anchorMin, anchorMax)->addComponent<Text>();
    t->setText(std::string(text));
    t->setFontSize(size);
    t->setColor(color);
    return t;
}

}  // namespace engine
