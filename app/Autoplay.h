#pragma once
// Taps the screens through for a headless run, as a player would, after a short look at each:
// the consent dialog (agreed to), the side (when the start screen offers the choice), Play,
// and, on a run through several levels, the result screens and the showroom rewards; from
// level 4 on it buys a coin skin in the shop whenever it can afford one, and on a level with an
// exit its snake runs for it. The player's character is driven by its computer brain
// (the run's CharacterPlay::drivePlayer).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ChildOrSnack.h"
#include "engine/scene/Object.h"
#include "presentation/ArrowWinCheck.h"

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
    /// On the start screen: the shop is worth a visit (a coin skin is affordable) and this
    /// level has not had one yet.
    bool WantsToShop() const;
    /// In the shop: buys the cheapest affordable coin skin, one at a time, then leaves.
    void StepShop();
    /// On a level with an exit, the player's snake heads for it instead of hiding.
    void SteerToExit();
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
    int m_videoWait = 0;                ///< frames left to wait for a video asked for on this screen
    int m_shopLevel = 0;                ///< the level number whose start screen last led to the shop
    std::string m_tileTarget;           ///< the shop tile being bought ("SkinPanel/Child1")
    const void* m_exitScene = nullptr;  ///< the scene whose exit was looked for
    engine::Ref<ArrowWinCheck> m_exit;
    int m_steerFrames = 0;
};
