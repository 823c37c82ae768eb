#pragma once
// Where the game goes next, in one place: the panels ask for a move, and this decides the level
// number, the level events and the scene to load, and loads it from the level bundle (one
// load at a time; a scene that does not load ends the run). Every scene change after the launch
// goes through here. Static; main thread only.
#include "match/SceneType.h"

class LevelFlow {
public:
    /// The win panel's Next: the level-complete event, the next level (a new loop scene drawn
    /// where the loop has begun) and its scene.
    static void Next();
    /// The coin video's payout: the next level and its scene, without the level-complete event
    /// and keeping the loop scene that was drawn.
    static void NextAfterVideo();
    /// A replay of the same level: the level-restart event, then the level again.
    static void Replay();
    /// The current level's scene, as the level stands: at launch, and back from a showroom
    /// reward.
    static void OpenCurrentLevel();
    /// A tester's jump to a level (the debug canvas): the number as given, a new loop scene
    /// drawn when it lies in the loop, and its scene.
    static void JumpTo(int level);
    /// A snake player's revive after a video: the match goes on where it stopped.
    static void Revive();
    /// To the showroom for a reward of `kind`; false (nothing done) while another scene load is
    /// under way, which means the player has already left.
    static bool ToShowroom(SceneType kind);
    /// To the skin shop in the showroom, and back to the level from it.
    static void ToSkinShop();
    static void BackFromSkinShop();
};
