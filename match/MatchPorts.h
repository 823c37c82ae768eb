#pragma once
// What the match controller and the launch script tell the layers above them, and the run they
// belong to. Each upper folder implements its interface (ui/ the screens and the podium,
// presentation/ the camera, services/ the ads) and app/ installs one of each for the run, with
// the run's context. A port left empty (a test of the match alone) is skipped: the match goes on
// and nothing is shown.
#include <functional>
#include <string_view>

class BaseControl;
class RunContext;

/// The screens of a scene, as the match controller sees them.
class MatchScreens {
public:
    enum class Screen { Start, SkinShop, SkinReward, PropReward, Win, Lose };

    virtual ~MatchScreens() = default;
    /// The run-long pieces the screens stand on (the player's markers, the skin catalogue).
    virtual void Prepare() = 0;
    /// Clears whatever the last scene left, keeps the hidden joystick and opens `first`.
    virtual void OpenScene(Screen first) = 0;
    virtual void SetJoystickShown(bool shown) = 0;
    /// The HUD's row of snakes, sized to the scene's snakes.
    virtual void ShowSnakeCount() = 0;
    /// The match is decided: its panels close.
    virtual void CloseMatch() = 0;
    /// Opens a result screen (or any other) over what is left.
    virtual void Show(Screen screen) = 0;
    /// The character the level's binder makes the player's, known before it is bound.
    virtual BaseControl* PresetPlayer() = 0;
};

/// The follow camera's moves that the match asks for.
class MatchCamera {
public:
    virtual ~MatchCamera() = default;
    /// From Play on, the camera goes after the player.
    virtual void FollowPlayer() = 0;
    /// The close-up at the end of a match: of the winner, framed where the win panel leaves
    /// room, or of the player who lost.
    virtual void EndOfMatchShot(bool won) = 0;
};

/// The run's ads over the advertising kit: what the launch, the match and the screens ask of
/// them (services/ answers; the screens reach it as MatchPorts::get().Ads()). What they keep
/// for the run is the run context's (AdsState).
class RunAds {
public:
    virtual ~RunAds() = default;
    /// The ads' per-frame part (the interstitial wait) exists from the launch on, before any
    /// screen asks for an ad.
    virtual void Create() = 0;
    /// The publisher kit is ready: attribution, the rewarded-video hooks.
    virtual void OnPublisherReady() = 0;
    /// Ads on; settled from the preference "Ads" at the run's start. Off hides the banner at once.
    virtual bool AdsOn() const = 0;
    virtual void SetAdsOn(bool on) = 0;
    /// Shows an interstitial when the level gate, readiness and the interval allow.
    virtual void ShowInterstitial() = 0;
    /// Shows a rewarded video for the placement; the video's reward runs `reward` (at once with
    /// ads off; never when no video is ready, and the reward then stays pending for the next
    /// video that pays).
    virtual void ShowRewardedAd(std::string_view placement, std::function<void()> reward) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

/// The kill ranking and podium of a duel level, as the match controller sees them.
class MatchPodium {
public:
    virtual ~MatchPodium() = default;
    /// The scene now loaded ends on a podium: its match is a duel of kill counts.
    virtual bool IsPodiumLevel() = 0;
    /// Snakes eaten by the player's child (slot 0) and by the rival (slot 1).
    virtual int Kills(int slot) = 0;
    /// The duel is decided: the podium's end (once a level).
    virtual void DelaySetGameEnd(bool isWin) = 0;
};

/// This run's ports (app/ sets them; each may be null).
struct MatchPorts {
    MatchScreens* screens = nullptr;
    MatchCamera* camera = nullptr;
    RunAds* ads = nullptr;
    MatchPodium* podium = nullptr;
    /// The run's context (not owned): app/ makes it for the run, a test or a tool that plays a
    /// level makes its own.
    RunContext* run = nullptr;

    static MatchPorts& get();
    /// The run's context; throws std::logic_error when none is installed (a tool that plays a
    /// level without making one).
    RunContext& Run() const;
    /// The run's ads; throws std::logic_error when none is installed (the screens never run
    /// without them).
    RunAds& Ads() const;
};
