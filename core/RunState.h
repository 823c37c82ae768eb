#pragma once
// The game's state that lasts one run: one launch of the game, or one in-process run of a test or
// a benchmark. Each piece is a plain struct of its owner's (the level observables, the panel
// stack, the ads manager's flags, ...), made on first use and destroyed when the next run begins,
// so a new piece of run state starts fresh in every run without being added to any reset list.
//
// Main thread only. Pieces are destroyed newest first; a piece asked for while the process is
// tearing down (a static destructor removing a listener) is not there, and find() says so.
#include <cstddef>
#include <memory>

class RunState {
public:
    /// This run's T, made (value-initialised) on first use.
    template <class T>
    static T& get() {
        const size_t slot = Slot<T>();
        if (Piece* p = At(slot)) return static_cast<Holder<T>*>(p)->value;
        return static_cast<Holder<T>*>(Put(slot, std::make_unique<Holder<T>>()))->value;
    }
    /// This run's T if it was made; never makes one.
    template <class T>
    static T* find() {
        Piece* p = At(Slot<T>());
        return p ? &static_cast<Holder<T>*>(p)->value : nullptr;
    }
    /// Ends the run: every piece is destroyed, newest first. The next get() of each makes it anew.
    static void NewRun();
    /// The process is tearing down: no piece is kept any more (get() must not be called).
    static bool TornDown();

private:
    struct Piece {
        virtual ~Piece() = default;
    };
    template <class T>
    struct Holder final : Piece {
        T value{};
    };
    template <class T>
    static size_t Slot() {
        static const size_t slot = NextSlot();
        return slot;
    }
    static size_t NextSlot();
    static Piece* At(size_t slot);
    static Piece* Put(size_t slot, std::unique_ptr<Piece> piece);
    struct Pieces;
    static Pieces* Table();
};
