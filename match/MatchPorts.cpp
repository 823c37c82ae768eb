/*
 * Hands out the run's one set by reference, so setters and readers share it.
 */
#include "match/MatchPorts.h"

#include "core/RunState.h"

MatchPorts& MatchPorts::get() { return RunState::get<MatchPorts>(); }
