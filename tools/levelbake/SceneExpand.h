#pragma once
// Expands a level source into the scene file the game loads. A level becomes, in this order:
// GameManager (with its light "DLight"), Floor, Rugs, Walls (the four outer walls, then the
// inner ones), Furniture, Characters, SetLocalPlayer (bound to the preset), Main Camera
// (clearing to the yard's colour), WallTransparent, ChargeUIManager, the level scripts,
// Anchors, the Guard (with the marker of its action area), the Podium with its counters and
// name tags (a duel level), the Coins, and NavBuilder last, so that every walkable-mesh source
// has registered when the builder makes its first mesh. The showroom becomes GameManager, its
// light, a floor, the podium, an unbound SetLocalPlayer and the camera.
#include <functional>
#include <string>

#include "LevelSource.h"
#include "engine/resources/Json.h"

namespace levelbake {

/// Which side a character template plays, for the level-wide speeds.
enum class TemplateSide { Child, Snake, Other };
using SideOf = std::function<TemplateSide(const std::string& templatePath)>;

/// The scene file of `level` ({"name", "objects"}); ids count from 1 in the order above.
/// `sideOf` tells the snakes and children apart, which take the level's tunables.
engine::Json expandScene(const LevelSource& level, const SideOf& sideOf);

}  // namespace levelbake
