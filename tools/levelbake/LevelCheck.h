#pragma once
// The checks a baked level must pass before it ships. Besides what the source reader refuses:
//
//   - every template the level names resolves, and the scene loads with the game's components
//     without a problem (unknown component, field or layer, a reference to nothing);
//   - the walkable mesh, built as the level builds it, joins the player's preset character to
//     every other character, every small snake, every hiding volume and every anchor point on
//     the floor;
//   - a guard that watches walks a patrol route of two points or more, each on the walkable
//     mesh, and stands where the player can reach it;
//   - a level that offers the side choice (its rules' sideChoice, no podium) holds a child and a
//     snake in the group of the preset character, where the choice picks from;
//   - a level of at most 6 characters, which shows the HUD's snake row, has a row of at least
//     one icon fewer than its characters;
//   - a podium level has one podium with both figures, both places, the camera's pose and both
//     scores, and exactly two kill counters: over the player and over a rival child named "...New...";
//   - a guided level's LevelGuide runs a rule, and that rule shows only hints the guide panel has.
//
// The scene is loaded in this process, headless, with the game's components registered and
// the built-in resources from Resources::root(); the engine's and the game's state is reset
// before and after. Main thread only.
#include <string>

#include "LevelSource.h"
#include "engine/resources/Json.h"

namespace levelbake {

struct CheckOptions {
    /// Icons in the HUD's snake row (see snakeRowIcons()).
    int snakeRowIcons = 0;
};

/// Empty when `scene` (the expansion of `level`) passes every check, else the first problem.
/// `navBake`, when given, gets the walkable mesh the loaded level built first
/// (engine::NavWorld::bakeMesh; empty for a level without one).
std::string checkLevel(const LevelSource& level, const engine::Json& scene, const CheckOptions& options,
                       std::string* navBake = nullptr);

/// The hints of the tutorial panel: the entries of the binding list of the panel template
/// `panelPath`. -1 with the reason in `why` when it cannot be read.
int guideHints(std::string& why, const std::string& panelPath = "UIPanel/GuidePanel");

/// The icons of the snake row: the children of "m_HGroup_PlayerGroup" in the panel template
/// `panelPath` (a built-in resource). -1 with the reason in `why` when it cannot be read.
int snakeRowIcons(std::string& why, const std::string& panelPath = "UIPanel/GamePanel");

}  // namespace levelbake
