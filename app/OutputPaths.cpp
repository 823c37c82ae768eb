/*
 * Compares one output path with each path a run reads and returns the reason for the first match,
 * so a path that fits several is reported once.
 */
#include "app/OutputPaths.h"

#include "engine/resources/FilePlace.h"

std::string OutputClash(const std::string& output, const RunInputs& inputs) {
    // The empty suffix tests the store file itself; the others are the side files SQLite keeps
    // next to a database.
    for (const char* journal : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = inputs.store + journal;
        if (engine::IsSameFile(output, file)) return "it is the preference store's file " + file;
    }
    if (inputs.script && engine::IsSameFile(output, *inputs.script)) return "it is the input script " + *inputs.script;
    if (engine::IsSameFile(output, inputs.kitSettings)) return "it is the kit settings " + inputs.kitSettings;
    // A hard link to one of their files from outside counts as inside.
    if (engine::LandsInFolder(output, inputs.contentDir))
        return "it lies inside the content folder " + inputs.contentDir;
    if (engine::LandsInFolder(output, inputs.resourcesDir))
        return "it lies among the built-in resources " + inputs.resourcesDir;
    return {};
}
