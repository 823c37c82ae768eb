/*
 * Keeps one shared callback, assigned through get() and run by fire().
 */
#include "engine/ui/TapFeedback.h"

namespace engine {

std::function<void()>& TapFeedback::get() {
    static std::function<void()> feedback;
    return feedback;
}

void TapFeedback::fire() {
    if (auto& f = get()) f();
}

}  // namespace engine
