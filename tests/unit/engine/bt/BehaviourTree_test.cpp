#include "engine/bt/BehaviourTree.h"

#include <gtest/gtest.h>

#include <string>

using engine::bt::Sequence;
using engine::bt::Status;
using engine::bt::Tree;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// A tree of: action A, action B, wait 0.33 s — the shapes the brains use — with a trace.
struct Traced {
    std::string trace;
    Status a = Status::Success, b = Status::Success;
    Tree tree;
    explicit Traced(bool waitFirst)
        : tree([&] {
              auto s = std::make_unique<Sequence>("main");
              if (waitFirst) s->wait("wait", 0.33f);
              s->action("A", [this] { return trace += 'A', a; }).action("B", [this] { return trace += 'B', b; });
              if (!waitFirst) s->wait("wait", 0.33f);
              return s;
          }()) {}
};
}  // namespace

TEST(BehaviourTree, RunningChildIsResumedWithoutRerunningTheOnesBefore) {
    Traced t(false);
    t.b = Status::Running;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.tree.tick(kFrame), Status::Running);
    EXPECT_EQ(t.trace, "ABBB");  // A once, then B resumed each tick
}

TEST(BehaviourTree, FailureResetsTheTreeSoTheNextTickStartsAtTheFirstChild) {
    Traced t(false);
    t.b = Status::Failure;
    EXPECT_EQ(t.tree.tick(kFrame), Status::Failure);
    EXPECT_EQ(t.tree.tick(kFrame), Status::Failure);
    EXPECT_EQ(t.trace, "ABAB");
}

TEST(BehaviourTree, WaitFirstTreeDecidesOnceEveryTwentyOneFrames) {
    // 0.33 s of frame time after the wait's own first frame: the brain's "0.33 s plus a frame".
    Traced t(true);
    int decisions = 0, firstDecision = 0;
    for (int i = 1; i <= 63; ++i) {
        size_t before = t.trace.size();
        t.tree.tick(kFrame);
        if (t.trace.size() > before) {
            ++decisions;
            if (!firstDecision) firstDecision = i;
        }
    }
    EXPECT_EQ(firstDecision, 21);
    EXPECT_EQ(decisions, 3);
}

TEST(BehaviourTree, ActionsThatSucceedFallThroughToTheWaitWhichHoldsTheTree) {
    Traced t(false);
    int ticksWithA = 0;
    for (int i = 0; i < 42; ++i) {
        size_t before = t.trace.size();
        t.tree.tick(kFrame);
        if (t.trace.size() > before) ++ticksWithA;
    }
    // AB then the wait holds 21 ticks (its first tick included) before the tree resets.
    EXPECT_EQ(ticksWithA, 2);
}
