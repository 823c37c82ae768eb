#pragma once
// The checks a baked level must pass before it ships. Besides what the source reader refuses:
//
//   - every template the level names resolves, and the scene loads with the game's components
//     without a problem (unknown field or layer, a reference to nothing; with the whole game's
//     checks, also a component type the game does not have);
//   - the walkable mesh, built as the level builds it, joins the player's preset character to
//     every other character, every small snake, every hiding volume and every anchor point on
//     the floor;
//   - a guard that watches walks a patrol route of two points or more, each on the walkable
//     mesh, and stands where the player can reach it;
//   - a level that offers the side choice (its rules' sideChoice, no podium) holds a child and a
//     snake in the group of the preset character, where the choice picks from;
//   - a level of at most 6 characters, which shows the HUD's snake row, has a row of at least
//     one icon fewer than its characters;
//   - with the whole game's checks (GameChecks), what the screens need: a podium level has one
//     podium with both figures, both places, the camera's pose and both scores, and exactly two
//     kill counters, over the player and over a rival child named "...New..."; a guided level's
//     LevelGuide runs a rule, and that rule shows only hints the guide panel has.
//
// The scene is loaded in this process, headless, with the built-in resources from
// Resources::root(); the engine's and the game's state is reset before and after. The baker
// itself links the game up to its match (characters/ and match/): what it writes (the scene, the
// rules, the first walkable mesh) comes from there, so a change in the screens' code does not
// bake the levels again. The whole game's checks run with the tests (levelcheck), which also
// hold the baked mesh against the one the whole game's load builds. Main thread only.
#include <string>

#include "LevelSource.h"
#include "engine/resources/Json.h"

class RunContext;
class BaseControl;

namespace levelbake {

/// What only the whole game can check of a loaded level: a caller that links it (the tests)
/// gives one; the baker checks without.
class GameChecks {
public:
    virtual ~GameChecks() = default;
    /// Registers every component type of the game and wires `run` as the game does, before
    /// the level loads.
    virtual void SetUp(RunContext& run) = 0;
    /// The loaded level ends on a podium (a duel): it offers no side choice.
    virtual bool Podium() = 0;
    /// The loaded level's problems for the screens (its podium, its tutorial); empty when it has
    /// none. `preset` is the player's preset character.
    virtual std::string Check(const LevelSource& level, const BaseControl* preset) = 0;
};

struct CheckOptions {
    /// Icons in the HUD's snake row (see snakeRowIcons()).
    int snakeRowIcons = 0;
    /// The whole game's checks; none: the baker's own (a component type it does not know is
    /// taken for one of the game's upper folders, and left to the whole game's checks).
    GameChecks* game = nullptr;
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
