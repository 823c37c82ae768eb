/*
 * One constant table ties each model to its name, side and brain type, and the lookups scan it in
 * order.
 */
#include "characters/PlayerModel.h"

namespace {
// Brain stays first because Of falls back to the first entry.
constexpr PlayerModels::Entry kModels[] = {
    {PlayerModel::Brain, "brain", ChildOrSnack::None, ""},
    {PlayerModel::Hider, "hider", ChildOrSnack::Snack, "WaitingSnakeAI"},
    {PlayerModel::Dodger, "dodger", ChildOrSnack::Snack, "DodgingSnakeAI"},
    {PlayerModel::Person, "person", ChildOrSnack::Child, "PersonChildAI"},
};
}  // namespace

std::span<const PlayerModels::Entry> PlayerModels::All() { return kModels; }

std::optional<PlayerModel> PlayerModels::FromName(std::string_view name) {
    for (const Entry& e : kModels)
        if (e.name == name) return e.model;
    return std::nullopt;
}

const PlayerModels::Entry& PlayerModels::Of(PlayerModel model) {
    for (const Entry& e : kModels)
        if (e.model == model) return e;
    return kModels[0];
}

std::string_view PlayerModels::BrainFor(PlayerModel model, ChildOrSnack side) {
    const Entry& e = Of(model);
    // A model of the other side falls through to the default: Hider with side Child gives ChildAI.
    if (e.model != PlayerModel::Brain && e.side == side) return e.brain;
    return side == ChildOrSnack::Snack ? "SnackAI" : "ChildAI";
}
