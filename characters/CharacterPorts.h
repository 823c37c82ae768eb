#pragma once
// What a character asks of the layers above it: the follow camera (the toilet escape swings it
// over to the toilet, an animal's fright stops it) and the joystick panel (hidden while the
// player's snake is away). presentation/ and ui/ implement them and app/ installs one of each
// for the run; an empty port (a test of the characters alone) is skipped.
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

/// This run's ports (app/ sets them; each may be null).
struct CharacterPorts {
    CharacterCamera* camera = nullptr;
    CharacterScreens* screens = nullptr;

    static CharacterPorts& get();
};
