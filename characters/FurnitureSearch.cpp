/*
 * Picks the piece of furniture a searcher goes to next. Next first resolves the position SawHide
 * stored to a piece, then falls back to the nearest candidate in FurnitureTag's hiding registry.
 * Pieces handed to GiveUp are refused on both paths.
 */
#include "characters/FurnitureSearch.h"

#include <algorithm>

#include "characters/FurnitureTag.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/scene/GameObject.h"

using engine::Vec3;

namespace {
// A snake seen hiding this close to a piece hid under it.
constexpr float kClueReach = 1.5f;

bool Searchable(const FurnitureTag* t) { return t && t->isActiveAndEnabled() && t->IsChargeable(); }
}  // namespace

FurnitureTag* FurnitureSearch::PieceAt(const Vec3& where) {
    // A box that holds the spot but belongs to an unsearchable piece does not end the search: the
    // distance scan below still runs.
    if (FurnitureTag* t = FurnitureTag::OfVolume(FurnitureTag::IsInVolumeRange(where)); Searchable(t)) return t;
    FurnitureTag* best = nullptr;
    float bestD = kClueReach;
    for (auto* v : FurnitureTag::collList()) {
        FurnitureTag* t = FurnitureTag::OfVolume(v);
        if (!Searchable(t)) continue;
        const float d = Vec3::distance(where, t->transform().position());
        if (d <= bestD) {
            best = t;
            bestD = d;
        }
    }
    return best;
}

void FurnitureSearch::SawHide(const Vec3& where) { m_clue = where; }

bool FurnitureSearch::GivenUp(const FurnitureTag* piece) const {
    // The count runs on past the array, so it is capped to the slots that exist.
    const std::size_t n = std::min(m_givenUpCount, kMemory);
    for (std::size_t i = 0; i < n; ++i)
        if (m_givenUp[i].get() == piece) return true;
    return false;
}

void FurnitureSearch::GiveUp(const FurnitureTag* piece) {
    if (!piece || GivenUp(piece)) return;
    // A ring of 32 slots: the 33rd entry finds the count at 32 and lands in slot 0, over the
    // oldest.
    m_givenUp[m_givenUpCount++ % kMemory] = const_cast<FurnitureTag*>(piece);
}

FurnitureTag* FurnitureSearch::Next(const Vec3& from, std::span<const FurnitureTag* const> taken) {
    auto open = [&](const FurnitureTag* t) {
        return Searchable(t) && !GivenUp(t) && std::find(taken.begin(), taken.end(), t) == taken.end();
    };
    if (m_clue) {
        // Where a snake went into hiding is worth a look even when someone else is on it.
        FurnitureTag* t = PieceAt(*m_clue);
        if (Searchable(t) && !GivenUp(t)) return t;
        m_clue.reset();  // that piece is over: the clue is spent
    }
    FurnitureTag* best = nullptr;
    float bestD = 0;
    for (auto* v : FurnitureTag::collList()) {
        FurnitureTag* t = FurnitureTag::OfVolume(v);
        if (!open(t)) continue;
        const float d = Vec3::distance(from, t->transform().position());
        // Strictly nearer, so of two equally distant pieces the one registered earlier stays.
        if (!best || d < bestD) {
            best = t;
            bestD = d;
        }
    }
    return best;
}
