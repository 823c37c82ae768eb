/*
 * Fills a component registry with the character types, each keyed by a string equal to its class
 * name, and gives the physics layers their names. Both happen in a single call that creates no
 * components itself. The layer names go through a static call and not into the registry passed in.
 * A guard at the top makes a repeated call on the same registry return before it touches either.
 */
#include "characters/CharacterComponents.h"

#include "characters/AIPatrol.h"
#include "characters/AnimalControl.h"
#include "characters/BeEatEffect.h"
#include "characters/BreakObjects.h"
#include "characters/BuffableEntity.h"
#include "characters/CanBreakObject.h"
#include "characters/CharacterLayers.h"
#include "characters/ChildAI.h"
#include "characters/ChildControl.h"
#include "characters/CreateBuffPoint.h"
#include "characters/DodgingSnakeAI.h"
#include "characters/FieldOfView.h"
#include "characters/FurnitureTag.h"
#include "characters/JumpToToilet.h"
#include "characters/LocalNavMeshBuilder.h"
#include "characters/MovementComponent.h"
#include "characters/ParentControl.h"
#include "characters/PersonChildAI.h"
#include "characters/QiuQianListener.h"
#include "characters/Rotater.h"
#include "characters/SmallSnake.h"
#include "characters/SnackAI.h"
#include "characters/SnackControl.h"
#include "characters/TestAISpeed.h"
#include "characters/TriggerBuff.h"
#include "characters/WaitingSnakeAI.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    // One name stands for the whole set: a registry that already holds ChildControl gets neither
    // the layer names nor the other types. Renaming that entry below without changing this test
    // would stop the guard from working.
    if (registry.has("ChildControl")) return;  // once per process
    // The indices come from CharacterLayers, so Wall names layer 8 here and code using the
    // constant means that same layer.
    engine::Layers::setName(CharacterLayers::Furniture, "Furniture");
    engine::Layers::setName(CharacterLayers::Wall, "Wall");
    engine::Layers::setName(CharacterLayers::Snake, "Snake");
    engine::Layers::setName(CharacterLayers::Ground, "Ground");
    engine::Layers::setName(CharacterLayers::Child, "Child");
    engine::Layers::setName(CharacterLayers::Animal, "Animal");
    registry.add<ChildControl>("ChildControl");
    registry.add<SnackControl>("SnackControl");
    registry.add<ParentControl>("ParentControl");
    registry.add<AIPatrol>("AIPatrol");
    registry.add<FieldOfView>("FieldOfView");
    registry.add<Rotater>("Rotater");
    registry.add<BuffableEntity>("BuffableEntity");
    registry.add<CreateBuffPoint>("CreateBuffPoint");
    registry.add<HammerTriggerBuff>("HammerTriggerBuff");
    registry.add<PepperTriggerBuff>("PepperTriggerBuff");
    registry.add<SpeedTriggerBuff>("SpeedTriggerBuff");
    registry.add<JumpToToilet>("JumpToToilet");
    registry.add<Toilet>("Toilet");
    registry.add<CanBreakObject>("CanBreakObject");
    registry.add<BreakObjects>("BreakObjects");
    // A component of its own, declared beside BreakObjects; not the method BreakObjects::AddForce,
    // which pushes every piece.
    registry.add<AddForce>("AddForce");
    registry.add<QiuQianListener>("QiuQianListener");
    registry.add<AnimalControl>("AnimalControl");
    registry.add<MovementComponent>("MovementComponent");
    registry.add<SmallSnake>("SmallSnake");
    registry.add<BeEatEffect>("BeEatEffect");
    registry.add<FurnitureTag>("FurnitureTag");
    registry.add<LocalNavMeshBuilder>("LocalNavMeshBuilder");
    registry.add<ChildAI>("ChildAI");
    registry.add<SnackAI>("SnackAI");
    registry.add<WaitingSnakeAI>("WaitingSnakeAI");
    registry.add<DodgingSnakeAI>("DodgingSnakeAI");
    registry.add<PersonChildAI>("PersonChildAI");
    registry.add<TestAISpeed>("TestAISpeed");
}
