#pragma once
// What a character asks of the game's sound, which lives in a higher folder: presentation/
// plays it, app/ installs it for the run. Without one installed (a test of the characters
// alone) nothing is heard and nothing else changes.
class CharacterSounds {
public:
    virtual ~CharacterSounds() = default;
    /// Plays sound `id` once (the eat sounds are 1 and 2).
    virtual void PlaySound(int id) = 0;

    /// This run's sounds, or null.
    static CharacterSounds*& Installed();
};
