#pragma once
// Who plays the player's character in a run without a person (autoplay): the side's own
// computer brain, or a model of how a person plays, for measuring what a person meets.
//   brain   the side's computer brain (SnackAI or ChildAI)
//   hider   a snake that hides under the nearest furniture once and waits there
//   dodger  a snake that hides and moves only when a child comes near
//   person  a child steered as a person steers: a reaction time, an imprecise thumb, furniture
//           charged by walking into it
// A model of one side leaves the other side to its brain.
#include <optional>
#include <span>
#include <string_view>

#include "core/ChildOrSnack.h"

enum class PlayerModel { Brain, Hider, Dodger, Person };

struct PlayerModels {
    struct Entry {
        PlayerModel model;
        std::string_view name;
        /// The side the model plays; None for both.
        ChildOrSnack side;
        /// The brain type (component registry name) it gives the player's character.
        std::string_view brain;
    };
    static std::span<const Entry> All();
    static std::optional<PlayerModel> FromName(std::string_view name);
    static const Entry& Of(PlayerModel model);
    /// The brain type `model` gives the player's character of `side`.
    static std::string_view BrainFor(PlayerModel model, ChildOrSnack side);
};
