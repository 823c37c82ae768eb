/*
 * Hands out the one set of ports that RunState holds.
 */
#include "characters/CharacterPorts.h"

#include "core/RunState.h"

CharacterPorts& CharacterPorts::get() { return RunState::get<CharacterPorts>(); }
