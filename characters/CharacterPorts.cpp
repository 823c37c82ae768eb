/*
 * Hands out the run's ports, with default play settings when none are set.
 */
#include "characters/CharacterPorts.h"

#include "core/RunState.h"

CharacterPorts& CharacterPorts::get() { return RunState::get<CharacterPorts>(); }

const CharacterPlay& CharacterPorts::Play() const {
    // Static, so the returned reference stays valid after the call.
    static const CharacterPlay kPersonPlays;
    return play ? *play : kPersonPlays;
}
