/*
 * Checks a store that holds one piece per type for the length of a run: get makes a piece on first
 * use, find only looks, and NewRun destroys them in reverse order of creation. Destructors write
 * to a shared list, so the order can be read afterwards.
 */
#include "core/RunState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Gone() {
    static std::vector<std::string> g;
    return g;
}

struct Counter {
    int n = 0;
};
struct First {
    ~First() { Gone().push_back("first"); }
};
struct Second {
    ~Second() { Gone().push_back("second"); }
};
// A piece whose destructor reaches for another piece, as a listener list going away does.
struct Reaching {
    ~Reaching() { Gone().push_back(RunState::find<Counter>() ? "reaching saw a counter" : "reaching saw none"); }
};

TEST(RunState, APieceStartsFreshInEveryRunWithoutAResetList) {
    RunState::NewRun();
    EXPECT_EQ(RunState::find<Counter>(), nullptr) << "find never makes one";
    RunState::get<Counter>().n = 5;
    EXPECT_EQ(RunState::get<Counter>().n, 5) << "the same piece for the whole run";
    ASSERT_NE(RunState::find<Counter>(), nullptr);
    RunState::NewRun();
    EXPECT_EQ(RunState::find<Counter>(), nullptr);
    EXPECT_EQ(RunState::get<Counter>().n, 0) << "value-initialised in the next run";
}

TEST(RunState, PiecesGoNewestFirstAndADestructorFindsOnlyLivePieces) {
    RunState::NewRun();
    // Cleared after NewRun, not before: that call may destroy pieces left by an earlier run, and
    // their destructors would write here too.
    Gone().clear();
    RunState::get<Counter>();
    RunState::get<First>();
    RunState::get<Reaching>();
    RunState::get<Second>();
    RunState::NewRun();
    EXPECT_EQ(Gone(), (std::vector<std::string>{"second", "reaching saw a counter", "first"}));
    EXPECT_FALSE(RunState::TornDown());
}

}  // namespace
