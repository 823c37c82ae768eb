#pragma once
// What the interface does on every tap it takes (a button clicked, a switch flipped), beside the
// control's own listeners: the game sets a sound here. One for the run, nothing by default.
// Main thread only.
#include <functional>

namespace engine {

class TapFeedback {
public:
    static std::function<void()>& get();
    /// Runs it, when set.
    static void fire();
};

}  // namespace engine
