#pragma once
// The game's one-line entry to delayed calls: run `onComplete` once after `duration` seconds of
// scaled game time, dropped if `owner` is destroyed first (not when it is only disabled).
#include <functional>

#include "engine/time/DelayedCalls.h"

struct TimerExtensions {
    static engine::DelayedCalls::Handle AttachTimer(const engine::Object* owner, float duration,
                                                    std::function<void()> onComplete,
                                                    std::function<void(float)> onUpdate = {}, bool isLooped = false,
                                                    bool useRealTime = false) {
        engine::DelayedCallOptions options;
        options.onUpdate = std::move(onUpdate);
        options.looped = isLooped;
        options.useRealTime = useRealTime;
        return engine::DelayedCalls::get().add(owner, duration, std::move(onComplete), std::move(options));
    }
};
