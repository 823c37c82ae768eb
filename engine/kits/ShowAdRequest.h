#pragma once
// A show request: what the caller of a full-screen ad hands the advertising kit. Apart from
// the other ad types because it carries JSON parameters, and most units that name the kit's
// types do not build JSON.
#include <functional>
#include <string>
#include <string_view>

#include "engine/kits/AdTypes.h"
#include "engine/resources/Json.h"

namespace engine {

/// A show request: the caller's callbacks and what the kit reports with the ad. The kit copies
/// it when asked to show, so the caller may change or reuse it at once. The text argument of
/// clicked, displayed and hidden is the ad unit; of a failure, the kit's message. Every callback
/// runs on the main thread, never inside the show call itself except a failure to show at all.
struct ShowAdRequest {
    std::function<void(std::string_view adUnit)> onClicked;
    std::function<void(std::string_view adUnit)> onDisplayed;
    std::function<void(std::string_view adUnit)> onHidden;
    std::function<void(std::string_view message, int code)> onFailedToDisplay;
    /// Rewarded videos only.
    std::function<void(std::string_view adUnit, const AdReward& reward)> onRewardReceived;
    std::string placement;
    int level = 0;
    /// Named parameters the kit reports with the ad ("experiment_group").
    Json eventParams = Json::object();
};

}  // namespace engine
