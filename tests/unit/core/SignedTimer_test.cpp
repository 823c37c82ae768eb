#include "core/SignedTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each row: the signal per update, and per update "D" (down edge), "U" (up edge) or "-".
TEST(SignedTimer, EachEdgeShowsForExactlyOneUpdate) {
    struct Case {
        std::vector<bool> signal;
        std::string edges;
    };
    const Case cases[] = {
        {{true, true, false}, "D-U"},
        {{false, false}, "--"},
        {{true, false, true, false}, "DUDU"},
        {{false, true, true, true, false, false}, "-D--U-"},
    };
    for (const auto& c : cases) {
        SignedTimer t;
        std::string got;
        for (bool s : c.signal) {
            t.OnUpdate(s);
            EXPECT_FALSE(t.IsPressDown() && t.IsPressUp());
            got += t.IsPressDown() ? 'D' : t.IsPressUp() ? 'U' : '-';
        }
        EXPECT_EQ(got, c.edges);
    }
}
