#pragma once
// What a run writes (the event log, a screenshot) never lands on what the game reads: the
// saved progress and its journal, the input script, the kit settings, anything in the
// read-only content folder or among the built-in resources beside the binary.
#include <optional>
#include <string>

struct RunInputs {
    std::string store;  ///< the preference store file; its journal files beside it are kept too
    std::optional<std::string> script;
    std::string kitSettings;
    std::string contentDir;
    std::string resourcesDir;  ///< the built-in resources (panels, templates)
};

/// Why `output` may not be written, "it is the preference store ..." and so on; empty when it
/// may.
std::string OutputClash(const std::string& output, const RunInputs& inputs);
