#pragma once
// Finding controls by name and asking whether they can be seen: what the headless input script
// needs to tap "Panel/m_Btn_Ok" the way a player would.
#include <string_view>

namespace engine {

class Button;
class GameObject;
class Selectable;

/// The Button on a descendant of `root` named by `path`: its first name is looked for at any
/// depth (depth first, in child order), the rest of a "a/b/c" path as direct children from
/// there. Inactive objects count; the first match carrying a Button wins. Null when none.
Button* findButton(GameObject& root, std::string_view path);
/// The same for any widget that takes input (a Button, a Toggle, an InputField...).
Selectable* findSelectable(GameObject& root, std::string_view path);

/// Active in the hierarchy, and every enabled fading group on it or above it has alpha left.
bool isShown(const GameObject& object);

}  // namespace engine
