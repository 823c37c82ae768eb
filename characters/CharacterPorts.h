#pragma once
// What a character asks of the layers above it: the follow camera (the toilet escape swings it
// over to the toilet, an animal's fright stops it), the joystick panel (hidden while the
// player's snake is away) and the sound; and how the run plays the characters. presentation/
// and ui/ implement the ports, the run's context holds the play, and app/ installs one of each
// for the run; an empty port (a test of the characters alone) is skipped.
#include "characters/PlayerModel.h"

class CharacterSounds;
namespace engine {
class GameObject;
}

/// The level's follow camera, as a character sees it.
class CharacterCamera {
public:
    virtual ~CharacterCamera() = default;
    /// The level has a follow camera.
    virtual bool Exists() = 0;
    /// What it follows now (none without a camera).
    virtual engine::GameObject* Target() = 0;
    virtual void SetTarget(engine::GameObject* target) = 0;
    /// Stops it where it is.
    virtual void Disable() = 0;
    /// A short shake of the view (the player's flip), `amplitude` metres for `seconds`.
    virtual void Shake(float amplitude, float seconds) = 0;
};

/// The player's controls on screen.
class CharacterScreens {
public:
    virtual ~CharacterScreens() = default;
    virtual bool JoystickShown() = 0;
    virtual void SetJoystickShown(bool shown) = 0;
};

/// How a run plays the characters (the command line's autoplay and player model).
struct CharacterPlay {
    /// Autoplay: the player's character gets a brain as well.
    bool drivePlayer = false;
    /// Who plays the player's character when no person does.
    PlayerModel playerModel = PlayerModel::Brain;
};

/// This run's ports (app/ sets them; each may be null).
struct CharacterPorts {
    CharacterCamera* camera = nullptr;
    CharacterScreens* screens = nullptr;
    CharacterSounds* sounds = nullptr;
    /// The run's play of the characters; none: a person plays, the others have their brains.
    const CharacterPlay* play = nullptr;

    static CharacterPorts& get();
    /// The run's play, or the defaults.
    const CharacterPlay& Play() const;
};
