#include "match/MatchPorts.h"

#include <stdexcept>

#include "core/RunState.h"

MatchPorts& MatchPorts::get() { return RunState::get<MatchPorts>(); }

RunContext& MatchPorts::Run() const {
    if (run) return *run;
    throw std::logic_error("no run context installed: the run's state is asked for outside a run");
}
