#pragma once
// Saved progress as the game reads and writes it: each accessor is one read or one write of a
// preference key, with the key's default on reading. Nothing is cached, so a write is seen by
// every later read in the same run.
#include "core/ChildOrSnack.h"

class GameData {
public:
    GameData() = delete;

    static int GetCoin();
    static void SetCoin(int value);
    static int GetLevel();
    static void SetLevel(int value);
    static int GetRandomLevel();
    static void SetRandomLevel(int value);
    static float GetSkinProgress();
    static void SetSkinProgress(float value);

    /// 1 when the skin `_id` of that side is owned. `ChildOrSnack::None` names no side and throws
    /// std::invalid_argument.
    static int GetHasSkinId(ChildOrSnack childOrSnack, int _id);
    static void SetHasSkinId(ChildOrSnack childOrSnack, int _id, int _have);
    /// The chosen skin of that side (throws for `ChildOrSnack::None`, as above).
    static int GetChoseSkinId(ChildOrSnack childOrSnack);
    static void SetChoseSkinId(ChildOrSnack childOrSnack, int _value);

    static int GetAdSkinId();
    static void SetAdSkinId(int value);
    /// The device's A/B group; -1 while none is assigned.
    static int GetABGroup();
    static void SetABGroup(int value);
    /// On/off keys: any value other than 1 counts as off.
    static int GetAds();
    static void SetAds(int value);
    static int GetShowDebug();
    static void SetShowDebug(int value);
    static int GetCanShake();
    static void SetCanShake(int value);
    /// 1 once the player has been shown how to flip furniture.
    static int GetFlipHintSeen();
    static void SetFlipHintSeen(int value);
};
