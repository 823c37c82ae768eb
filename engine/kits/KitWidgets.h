#pragma once
// The plain pieces the kits' full-screen overlays (the ad, the consent dialog) are built of,
// made in code since the kits bring no templates of their own.
#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

class GameObject;
class Text;

/// A child of `parent` named `name` with a RectTransform spanning the anchors (fractions of
/// the parent's rectangle).
GameObject* kitWidget(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax);
/// A text label on a new widget.
Text* kitLabel(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, std::string_view text, int size,
               Color color);

}  // namespace engine
