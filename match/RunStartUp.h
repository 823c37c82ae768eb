#pragma once
// The run's one-time start-up, apart from the match controller that used to do it on its first
// scene: the publisher kit's start-up hook with the A/B set-up (at launch), then, when the first
// scene's match controller wakes, the social kit, the debug mode (the store, else the read-only
// data folder's DebugMode.txt), the ads switch, the consent dialog's hold on the game, the game
// event hook and the haptics switch. What it settles lives in the RunContext.
#include "engine/time/Routine.h"

namespace engine {
class Component;
}

class RunStartUp {
public:
    /// The application start-up hook: waits for the publisher kit's start-up, then the A/B set-up.
    static void OnGameStart();
    /// The A/B group: the stored one, else the ads kit's remote variables once it is up.
    static void ABTestInit();
    /// Once a run, from the first scene's match controller (`owner`: the delayed calls and the
    /// debug file's read are bound to it).
    static void FirstScene(engine::Component& owner);

private:
    static void DebugModeConfig(engine::Component& owner);
    static engine::Routine ReadDebugFile();
    static void OnConsentOpened();
    static void OnConsentClosed();
};
