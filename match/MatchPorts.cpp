/*
 * Reaches the run's port set through RunState and turns two of its pointers into references,
 * throwing where the pointer is null.
 */
#include "match/MatchPorts.h"

#include <stdexcept>

#include "core/RunState.h"

MatchPorts& MatchPorts::get() { return RunState::get<MatchPorts>(); }

RunContext& MatchPorts::Run() const {
    if (run) return *run;
    throw std::logic_error("no run context installed: the run's state is asked for outside a run");
}

RunAds& MatchPorts::Ads() const {
    if (ads) return *ads;
    throw std::logic_error("no ads installed: a screen asks for an ad outside the game's run");
}
