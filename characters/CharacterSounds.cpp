#include "characters/CharacterSounds.h"

#include "core/RunState.h"

namespace {
struct SoundsRun {
    CharacterSounds* installed = nullptr;
};
}  // namespace

CharacterSounds*& CharacterSounds::Installed() { return RunState::get<SoundsRun>().installed; }

void CharacterSounds::Play(int id) {
    if (CharacterSounds* s = Installed()) s->PlaySound(id);
}

void CharacterSounds::Music(int id) {
    if (CharacterSounds* s = Installed()) s->PlayMusic(id);
}

void CharacterSounds::Silence() {
    if (CharacterSounds* s = Installed()) s->StopMusic();
}
