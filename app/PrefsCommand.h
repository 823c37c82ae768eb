#pragma once
// `snakehide prefs ...`: looks at and edits saved progress from the command line.
//   list | get KEY | set KEY VALUE | delete-all, with --data-dir DIR anywhere.
#include <ostream>
#include <string>
#include <vector>

class LevelRules;

/// `args` are the words after `prefs`; `rules` say which levels the game plays (a level set to
/// one it does not is stored, with a warning). Returns the exit code: 0 done, 1 the store cannot
/// be read or written, 2 a usage error (unknown command or key, a value of the wrong type).
int RunPrefsCommand(const LevelRules& rules, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);
