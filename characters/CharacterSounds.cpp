/*
 * Keeps the installed sounds pointer in the run's state, null until set.
 */
#include "characters/CharacterSounds.h"

#include "core/RunState.h"

namespace {
struct SoundsRun {
    CharacterSounds* installed = nullptr;
};
}  // namespace

CharacterSounds*& CharacterSounds::Installed() { return RunState::get<SoundsRun>().installed; }
