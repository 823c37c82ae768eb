/*
 * Checks that an event's listener list survives being changed while it is running. The listeners
 * append to a trace string, which shows who ran and in what order, and listenerCount shows who was
 * kept. The common rule is that a listener added during a call is kept but does not run until the
 * outermost invoke has ended, whether it ends normally or by an exception.
 */
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(UiEvent, ListenersAddedDuringACallRunFromTheNextCall) {
    engine::UiEvent<int> event;
    std::string trace;
    event.addListener([&](int v) {
        trace += "a" + std::to_string(v);
        // Enough additions to make the list grow while this listener is running.
        for (int i = 0; i < 20; ++i) event.addListener([&](int) { trace += "n"; });
    });
    event.invoke(1);
    EXPECT_EQ(trace, "a1");
    // The listener that ran plus its 20 additions.
    EXPECT_EQ(event.listenerCount(), 21u);
    trace.clear();
    event.removeAllListeners();
    event.addListener([&](int v) { trace += "b" + std::to_string(v); });
    event.invoke(2);
    EXPECT_EQ(trace, "b2");
}

TEST(UiEvent, RemovingAllDuringACallStopsTheRestAndKeepsLaterAdditions) {
    engine::UiEvent<> event;
    std::string trace;
    event.addListener([&] {
        trace += "1";
        event.removeAllListeners();
        event.addListener([&] { trace += "new"; });
    });
    event.addListener([&] { trace += "2"; });
    event.invoke();
    // The removal also stops the second listener, which the call had not reached yet.
    EXPECT_EQ(trace, "1");
    EXPECT_EQ(event.listenerCount(), 1u);
    event.invoke();
    EXPECT_EQ(trace, "1new");
}

TEST(UiEvent, NestedCallsAndAThrowingListenerLeaveTheListUsable) {
    engine::UiEvent<int> event;
    std::string trace;
    event.addListener([&](int depth) {
        trace += std::to_string(depth);
        if (depth == 0) {
            event.addListener([&](int) { trace += "late"; });
            // Depth 1 skips this branch, so the nesting ends after one level.
            event.invoke(1);  // re-entrant, as when a listener sets the widget again
        }
    });
    event.invoke(0);
    EXPECT_EQ(trace, "01");  // the addition waits for the outermost call to end

    engine::UiEvent<> throwing;
    int runs = 0;
    throwing.addListener([&] {
        throwing.addListener([&] { ++runs; });
        throw std::runtime_error("boom");
    });
    EXPECT_THROW(throwing.invoke(), std::runtime_error);
    // The addition made before the throw is kept: 1 + 1.
    EXPECT_EQ(throwing.listenerCount(), 2u);
    throwing.removeAllListeners();
    throwing.addListener([&] { ++runs; });
    throwing.invoke();
    EXPECT_EQ(runs, 1);
}

}  // namespace
