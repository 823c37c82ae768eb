#include "core/RunState.h"

#include <vector>

struct RunState::Pieces {
    /// By slot; empty where a type has no piece this run.
    std::vector<std::unique_ptr<Piece>> bySlot;
    /// Slots in the order their pieces were made, for destruction newest first.
    std::vector<size_t> made;

    void clear() {
        // A piece's destructor may ask for another piece (a listener list going away): each one
        // leaves the table before it is destroyed, so such a call finds nothing or a live piece.
        while (!made.empty()) {
            size_t slot = made.back();
            made.pop_back();
            std::unique_ptr<Piece> doomed = std::move(bySlot[slot]);
            doomed.reset();
        }
    }
    ~Pieces() { clear(); }
};

namespace {
// Set once the table is torn down at process exit: late callers then find no pieces.
bool g_tableGone = false;
}  // namespace

RunState::Pieces* RunState::Table() {
    struct Holder {
        Pieces pieces;
        ~Holder() {
            pieces.clear();
            g_tableGone = true;
        }
    };
    static Holder holder;
    return g_tableGone ? nullptr : &holder.pieces;
}

size_t RunState::NextSlot() {
    static size_t next = 0;
    return next++;
}

RunState::Piece* RunState::At(size_t slot) {
    Pieces* t = Table();
    if (!t || slot >= t->bySlot.size()) return nullptr;
    return t->bySlot[slot].get();
}

RunState::Piece* RunState::Put(size_t slot, std::unique_ptr<Piece> piece) {
    Pieces* t = Table();
    // At process exit nothing can be kept: the piece is leaked on purpose rather than handed
    // out dangling (a static destructor asked for run state after the table was gone).
    if (!t) return piece.release();
    if (slot >= t->bySlot.size()) t->bySlot.resize(slot + 1);
    t->bySlot[slot] = std::move(piece);
    t->made.push_back(slot);
    return t->bySlot[slot].get();
}

bool RunState::TornDown() { return Table() == nullptr; }

void RunState::NewRun() {
    if (Pieces* t = Table()) t->clear();
}
