#pragma once
// A child's search of the room's furniture, in the order a person searches: first the piece
// where a snake was last seen going into hiding, then the nearest standing piece not searched
// yet. A piece is searched once it is over (flipped by anyone: it leaves the hiding registry)
// or given up (the child stood at it and could not get it over). Pieces that cannot be flipped
// (a cupboard) are never searched: charging them uncovers nothing.
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

class FurnitureTag;

class FurnitureSearch {
public:
    /// The piece to search next from `from`: the clue's piece while it stands, else the nearest
    /// standing flippable piece that is neither given up nor in `taken` (the pieces other
    /// searchers are on). Null when nothing is left to search.
    FurnitureTag* Next(const engine::Vec3& from, std::span<const FurnitureTag* const> taken = {});
    /// A snake was last seen at `where` as it hid: the piece over that spot is searched first.
    void SawHide(const engine::Vec3& where);
    /// Stood at `piece` and could not get it over: it is not searched again.
    void GiveUp(const FurnitureTag* piece);
    bool GivenUp(const FurnitureTag* piece) const;
    /// The standing flippable piece over `where` (its hiding box holds it), or the nearest one
    /// within 1.5 m of it; null when there is none.
    static FurnitureTag* PieceAt(const engine::Vec3& where);

private:
    /// More pieces than any level has; past it the oldest given-up piece is forgotten.
    static constexpr std::size_t kMemory = 32;
    std::array<engine::Ref<FurnitureTag>, kMemory> m_givenUp{};
    std::size_t m_givenUpCount = 0;
    std::optional<engine::Vec3> m_clue;
};
