/*
 * Builds a full-screen ad out of interface widgets and turns taps into flags that the owner polls.
 * open() makes the tree and clears the flags, setSecondsLeft() drives the countdown and unlocks
 * the close button, and the take methods read a flag and clear it. A tap does not close anything
 * by itself: the owner has to call close().
 */
#include "engine/kits/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/kits/KitWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr Color kScreen{0.04f, 0.04f, 0.06f, 0.96f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCloseFace{0.92f, 0.92f, 0.92f, 1};
constexpr Color kCloseText{0.1f, 0.1f, 0.1f, 1};
}  // namespace

AdOverlay::AdOverlay() : m_taps(std::make_shared<Taps>()) {}

void AdOverlay::open(std::string_view title, bool withCloseButton) {
    close();
    *m_taps = Taps{};
    // No countdown value is negative, so the first setSecondsLeft() after opening always gets past
    // its early return and fills the label.
    m_shownSeconds = -1;
    auto& scenes = SceneManager::get();
    GameObject* root = scenes.createObject(kObjectName);
    scenes.markPersistent(root);  // a scene load under the ad must not take it away
    root->addComponent<Canvas>()->setSortingOrder(kSortingOrder);
    m_root = root;

    // The screen stops every tap to what lies below; a tap on it is a click on the ad.
    GameObject* screen = kitWidget(*root, "Screen", {0, 0}, {1, 1});
    screen->addComponent<Image>()->setColor(kScreen);
    // The listener holds its own share of the flags, so a tap stays valid even if this AdOverlay
    // is gone before the button.
    auto taps = m_taps;
    screen->addComponent<Button>()->addListener([taps] { taps->ad = true; });
    kitLabel(*screen, "Title", {0.1f, 0.58f}, {0.9f, 0.72f}, title, 110, kWhite);
    m_countdown = kitLabel(*screen, "Countdown", {0.1f, 0.44f}, {0.9f, 0.56f}, "", 80, kWhite);

    m_close.reset();
    if (withCloseButton) {
        GameObject* close = kitWidget(*screen, "Close", {0.68f, 0.89f}, {0.95f, 0.96f});
        close->addComponent<Image>()->setColor(kCloseFace);
        auto* button = close->addComponent<Button>();
        button->setInteractable(false);  // closing early is not possible
        button->addListener([taps] { taps->close = true; });
        kitLabel(*close, "Label", {0, 0}, {1, 1}, "Close", 44, kCloseText);
        m_close = button;
    }
}

void AdOverlay::setSecondsLeft(float seconds) {
    // Rounding up keeps the last fraction of a second visible: 1.2 shows 2, 0.3 shows 1, and only
    // zero or less gives 0.
    int whole = seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
    // Calls within the same whole second stop here, so the text is set once per change.
    if (whole == m_shownSeconds) return;
    m_shownSeconds = whole;
    if (Text* t = m_countdown.get()) t->setText(whole > 0 ? std::to_string(whole) : std::string());
    if (Button* b = m_close.get()) b->setInteractable(whole == 0);
}

void AdOverlay::close() {
    // The root may already be on its way out, for example after a scene reset, and is then not
    // destroyed again.
    if (GameObject* root = m_root.get(); root && !root->isDestroying()) GameObject::destroy(root);
    m_root.reset();
    m_countdown.reset();
    m_close.reset();
}

bool AdOverlay::isOpen() const {
    GameObject* root = m_root.get();
    return root && !root->isDestroying();
}

bool AdOverlay::takeCloseTap() {
    bool tapped = m_taps->close;
    m_taps->close = false;
    return tapped;
}

bool AdOverlay::takeAdTap() {
    bool tapped = m_taps->ad;
    m_taps->ad = false;
    return tapped;
}

}  // namespace engine
