#pragma once
// The local advertising kit's full-screen ad in a window: a dark screen over everything with a
// title, a countdown and, for a rewarded video, a close button that takes taps only once the
// countdown has ended. A tap on the screen itself is a click on the ad. Built from the engine's
// interface widgets on a persistent canvas drawn above every other.
#include <memory>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

class Button;
class GameObject;
class Text;

class AdOverlay {
public:
    /// Above every panel of the game.
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kObjectName = "AdOverlay";

    AdOverlay();

    /// Builds the overlay (closing one that is open).
    void open(std::string_view title, bool withCloseButton);
    /// Shows the whole seconds left (rounded up); at 0 the close button takes taps.
    void setSecondsLeft(float seconds);
    /// Destroys the overlay at the end of the frame.
    void close();
    /// False once closed or destroyed by anyone else (a scene reset).
    bool isOpen() const;

    /// Whether the close button / the ad was tapped since the last ask.
    bool takeCloseTap();
    bool takeAdTap();

private:
    struct Taps {
        bool close = false;
        bool ad = false;
    };
    // Shared with the buttons' listeners, which live as long as the buttons.
    std::shared_ptr<Taps> m_taps;
    Ref<GameObject> m_root;
    Ref<Text> m_countdown;
    Ref<Button> m_close;
    int m_shownSeconds = -1;
};

}  // namespace engine
