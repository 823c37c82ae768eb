/*
 * Looks controls up by a slash-separated path and tells whether an object shows. The first name
 * may match at any depth below the root, the root itself excluded.
 */
#include "engine/ui/UiQuery.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {
template <class W>
W* findBelow(const Transform& at, std::string_view first, std::string_view rest) {
    for (Transform* child : at.children()) {
        // A match that lacks the rest of the path or the widget does not end the search: it goes
        // on below this child, then to its siblings.
        if (child->gameObject().name() == first) {
            Transform* t = rest.empty() ? child : child->find(rest);
            if (t)
                if (auto* w = t->gameObject().getComponent<W>()) return w;
        }
        if (auto* w = findBelow<W>(*child, first, rest)) return w;
    }
    return nullptr;
}

template <class W>
W* findWidget(GameObject& root, std::string_view path) {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "a/b/c" splits into "a" and "b/c". A trailing slash leaves the rest empty, so "a/" finds the
    // same as "a".
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (first.empty()) return nullptr;
    return findBelow<W>(root.transform(), first, rest);
}
}  // namespace

Button* findButton(GameObject& root, std::string_view path) { return findWidget<Button>(root, path); }
Selectable* findSelectable(GameObject& root, std::string_view path) { return findWidget<Selectable>(root, path); }

bool isShown(const GameObject& object) { return object.activeInHierarchy() && CanvasGroup::allVisible(object); }

}  // namespace engine
