#pragma once
// Taps the screens through for a headless run, as a player would, after a short look at each:
// the consent dialog (agreed to), the side (when the start screen offers the choice), Play,
// and, on a run through several levels, the result screens and the showroom rewards. The
// player's character is driven by its computer brain (BaseAI::DrivePlayer).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ChildOrSnack.h"

class Autoplay {
public:
    struct Options {
        /// Go on past the result screens: Next after a win, Revive or Replay after a failure,
        /// and take the showroom rewards.
        bool throughResults = false;
        /// The side to pick when offered; None alternates, starting with the child.
        ChildOrSnack side = ChildOrSnack::None;
    };
    Autoplay() = default;
    explicit Autoplay(Options options) : m_options(options) {}

    /// Called once per frame, in the input step.
    void step();

    int sideChoices() const { return m_sideChoices; }
    int wins() const { return m_wins; }

private:
    /// Taps `target` once it has been tappable for the look time; true when it tapped.
    bool TapAfterLook(std::string_view target);
    /// Taps a button that asks for a rewarded video, once per screen, then waits for the payout.
    bool AskVideo(std::string_view target);
    void StepResults(std::string_view top);
    void CloseWatchedVideo();

    Options m_options;
    int m_seenFrames = 0;
    const void* m_looking = nullptr;  ///< the target being looked at (its text's address)
    std::string m_top;                ///< the screen on top at the last step
    int m_sideChoices = 0;
    int m_wins = 0;
    bool m_fromShowroom = false;
    bool m_videoAsked = false;
    int m_videoWait = 0;  ///< frames left to wait for a video asked for on this screen
};
