#pragma once
// The analytics kit's vocabulary for ad events and the answers of the tracking-authorisation
// request.
namespace engine {

enum class AnalyticsAdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
/// The analytics kit knows more ad types than the advertising kit serves; only rewarded
/// video, interstitial and banner have an ad unit.
enum class AnalyticsAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

/// "clicked", "show", "failed_show", "reward_received", "request", "loaded".
const char* analyticsAdActionName(AnalyticsAdAction action);
/// "video", "rewarded_video", "playable", "interstitial", "offer_wall", "banner".
const char* analyticsAdTypeName(AnalyticsAdType type);
/// "not_determined", "restricted", "denied", "authorized".
const char* trackingAuthorizationName(TrackingAuthorization answer);

}  // namespace engine
