#pragma once
// The models the game ships, each built from scratch: characters (children and snakes in every
// skin, with skeletons and clips), furniture, the props in hands and the markers on the floor.
#include <string>
#include <vector>

#include "engine/render/ModelAsset.h"

namespace modelgen {

struct NamedModel {
    std::string path;  ///< resource path without ".glb", e.g. "Models/Child0"
    engine::ModelAsset model;
};

/// Children: the level's own ("Child", "Child2"), every skin ("Child0".."Child3") and the
/// parent guard ("Parent").
void buildChildren(std::vector<NamedModel>& out);
/// Snakes: "Snake", "SnakeYellow", the skins "Snack0".."Snack3" and the small snake.
void buildSnakes(std::vector<NamedModel>& out);
/// The cats: "Cat" and the grey "CatGrey".
void buildAnimals(std::vector<NamedModel>& out);
/// Tables, beds, sofas, cupboards.
void buildFurniture(std::vector<NamedModel>& out);
/// What lies to be picked up: the bat, the wrench, the speed bolt, the coin.
void buildPickups(std::vector<NamedModel>& out);
/// Jars, the bottle, the glass table and the pieces they break into.
void buildGlass(std::vector<NamedModel>& out);
/// The toilet and the swing's pieces.
void buildFixtures(std::vector<NamedModel>& out);
/// The exit, the garden past it and the podium's steps.
void buildMarkers(std::vector<NamedModel>& out);
/// The pepper's flame, the dizzy stars and the house front.
void buildEffects(std::vector<NamedModel>& out);
/// The hammer, the pepper, the player's circle and the start arrow.
void buildProps(std::vector<NamedModel>& out);
/// The rooms' floor and wall tiles.
void buildRooms(std::vector<NamedModel>& out);

}  // namespace modelgen
