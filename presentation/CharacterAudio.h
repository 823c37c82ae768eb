#pragma once
// The characters' sounds, played by the audio manager (app/ installs one for the run).
#include "characters/CharacterSounds.h"

class CharacterAudio final : public CharacterSounds {
public:
    void PlaySound(int id) override;
    void PlayMusic(int id) override;
    void StopMusic() override;
};
