/*
 * Turns the analytics enums into fixed texts, one way only, through switches that return string
 * literals, so callers never free the result. A value outside its enum comes out as "?".
 */
#include "engine/kits/AnalyticsTypes.h"

namespace engine {

const char* analyticsAdActionName(AnalyticsAdAction action) {
    switch (action) {
        case AnalyticsAdAction::Clicked: return "clicked";
        case AnalyticsAdAction::Show: return "show";
        case AnalyticsAdAction::FailedShow: return "failed_show";
        case AnalyticsAdAction::RewardReceived: return "reward_received";
        case AnalyticsAdAction::Request: return "request";
        case AnalyticsAdAction::Loaded: return "loaded";
    }
    return "?";
}

// RewardedVideo, Interstitial and Banner get the same words here as from adFormatName, so changing
// one side alone would make the two disagree.
const char* analyticsAdTypeName(AnalyticsAdType type) {
    switch (type) {
        case AnalyticsAdType::Video: return "video";
        case AnalyticsAdType::RewardedVideo: return "rewarded_video";
        case AnalyticsAdType::Playable: return "playable";
        case AnalyticsAdType::Interstitial: return "interstitial";
        case AnalyticsAdType::OfferWall: return "offer_wall";
        case AnalyticsAdType::Banner: return "banner";
    }
    return "?";
}

const char* trackingAuthorizationName(TrackingAuthorization answer) {
    // With no default case, compilers can point out an answer added to the enum but not named
    // here.
    switch (answer) {
        case TrackingAuthorization::NotDetermined: return "not_determined";
        case TrackingAuthorization::Restricted: return "restricted";
        case TrackingAuthorization::Denied: return "denied";
        case TrackingAuthorization::Authorized: return "authorized";
    }
    return "?";
}

}  // namespace engine
