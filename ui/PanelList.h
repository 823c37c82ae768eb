#pragma once
// The panel list "UIPanelTypeJson": which template each panel type is made from. Read on its own
// here, apart from the panel stack, so that a damaged list is tested (and fuzzed) without a scene.
#include <map>
#include <string>
#include <vector>

#include "engine/resources/Json.h"

/// Fills `paths` (panel type to template path) from the list; what is wrong goes to `problems`,
/// one line each. A malformed entry is left out; a type listed twice ends the list there.
void ParsePanelList(const engine::Json& doc, std::map<std::string, std::string, std::less<>>& paths,
                    std::vector<std::string>& problems);
