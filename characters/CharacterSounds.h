#pragma once
// What a character (and the screens above it) ask of the game's sound, which lives in a higher
// folder: presentation/ plays it, app/ installs it for the run in the characters' ports. Without
// one installed (a test of the characters or the panels alone) nothing is heard and nothing else
// changes.
class CharacterSounds {
public:
    virtual ~CharacterSounds() = default;
    /// Plays sound `id` once (SoundIds).
    virtual void PlaySound(int id) = 0;
    /// Loops music `id` (a loop already playing plays on).
    virtual void PlayMusic(int id) = 0;
    virtual void StopMusic() = 0;

    /// Through the installed one, if any.
    static void Play(int id);
    static void Music(int id);
    static void Silence();
};
