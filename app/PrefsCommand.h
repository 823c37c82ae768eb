#pragma once
// `snakehide prefs ...`: looks at and edits saved progress from the command line.
//   list | get KEY | set KEY VALUE | delete-all, with --data-dir DIR anywhere.
#include <ostream>
#include <string>
#include <vector>

/// `args` are the words after `prefs`. Returns the exit code: 0 done, 1 the store cannot be
/// read or written, 2 a usage error (unknown command or key, a value of the wrong type).
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
