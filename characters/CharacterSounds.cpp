/*
 * Forwards static sound requests to the run's installed sound object, or drops them without one.
 */
#include "characters/CharacterSounds.h"

#include "characters/CharacterPorts.h"

namespace {
// Looked up on each request, so a port set later takes effect.
CharacterSounds* Installed() { return CharacterPorts::get().sounds; }
}  // namespace

void CharacterSounds::Play(int id) {
    if (CharacterSounds* s = Installed()) s->PlaySound(id);
}

void CharacterSounds::Music(int id) {
    if (CharacterSounds* s = Installed()) s->PlayMusic(id);
}

void CharacterSounds::Silence() {
    if (CharacterSounds* s = Installed()) s->StopMusic();
}
