// The children's search of the furniture: the order a person searches in, what it leaves out,
// and that a snake which only waits is found.
#include <gtest/gtest.h>

#include "characters/ChildAI.h"
#include "characters/ChildControl.h"
#include "characters/FurnitureSearch.h"
#include "characters/FurnitureTag.h"
#include "characters/SnackControl.h"
#include "characters/WaitingSnakeAI.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {
class SearchTest : public RoomFixture {
protected:
    FurnitureTag* Tag(const std::string& piece) {
        auto* o = Obj(piece);
        return o ? o->transform().child(0)->gameObject().getComponent<FurnitureTag>() : nullptr;
    }
};
}  // namespace

TEST_F(SearchTest, NearestFlippablePieceFirstTheCluesPieceBeforeItAndNeitherGivenUpNorTaken) {
    LoadRoom({{"Furniture/Cupboard", "Cupboard", {1, 0, 0}, 0},
              {"Furniture/Table", "Near", {2.5f, 0, 0}, 0},
              {"Furniture/Table", "Mid", {-3.5f, 0, 0}, 0},
              {"Furniture/Bed", "Far", {0, 0, -4}, 0}},
             12);
    FurnitureSearch search;
    const Vec3 from{0, 0, 0};
    // The cupboard is nearer but cannot be flipped: searching it uncovers nothing.
    EXPECT_EQ(search.Next(from), Tag("Near"));
    const FurnitureTag* taken[] = {Tag("Near")};
    EXPECT_EQ(search.Next(from, taken), Tag("Mid")) << "another searcher's piece is left to it";
    // A snake seen hiding under the far bed sends the search there first, taken or not.
    search.SawHide({0.3f, 0, -4.2f});
    const FurnitureTag* all[] = {Tag("Near"), Tag("Far")};
    EXPECT_EQ(search.Next(from, all), Tag("Far"));
    // Given up, the bed is not searched again, and the clue is spent with it.
    search.GiveUp(Tag("Far"));
    EXPECT_EQ(search.Next(from), Tag("Near"));
    EXPECT_EQ(FurnitureSearch::PieceAt({-3.4f, 0, 0.9f}), Tag("Mid")) << "within 1.5 m of a piece is its";
    EXPECT_EQ(FurnitureSearch::PieceAt({5, 0, 5}), nullptr);
    // A flipped piece is out of the search.
    Tag("Near")->AddForce({});
    EXPECT_EQ(search.Next(from), Tag("Mid"));
}

TEST_F(SearchTest, AChildWithNoSnakeInSightFlipsPieceAfterPieceAndFindsTheSnakeThatWaits) {
    // The snake waits under the far table: the child does not know, and goes the nearest way.
    LoadRoom({{"Characters/Child", "Child", {0, 0, 3}, 0},
              {"Furniture/Table", "Near", {1.5f, 0, 1.5f}, 0},
              {"Furniture/Table", "Far", {-2.5f, 0, -2.5f}, 0},
              {"Furniture/Cupboard", "Cupboard", {3.5f, 0, -4}, 0},
              {"Characters/Snake", "S", {-2.5f, 0, -2.5f}, 0},
              {"Characters/Snake", "Other", {3.5f, 0, -4}, 0}},
             10);
    auto* gm = GameManager::Instance();
    gm->SetGameSpeed(1.0f);
    auto* s = Get<SnackControl>("S");
    // Both wait hidden (the last snake alive would be run at straight away).
    for (auto* n : {"S", "Other"}) Get<SnackControl>(n)->SetAgentEnabled(false);
    RunSeconds(0.5f);
    ASSERT_TRUE(s->IsHiding());
    ASSERT_TRUE(Get<SnackControl>("Other")->IsHiding());
    auto* ai = Get<ChildControl>("Child")->gameObject().addComponent<ChildAI>();
    RunFrames(2);
    // (Found now: a flipped piece is gone from the scene 4 s later.)
    FurnitureTag* near = Tag("Near");
    FurnitureTag* far = Tag("Far");
    EXPECT_EQ(ai->SearchPiece(), near);
    bool nearFirst = false;
    for (int f = 0; f < 60 * 15 && s->gameObject().activeSelf(); ++f) {
        RunFrames(1);
        if (!near->isActiveAndEnabled() && far->isActiveAndEnabled()) nearFirst = true;
    }
    EXPECT_TRUE(nearFirst) << "the near table was flipped first";
    EXPECT_FALSE(s->gameObject().activeSelf()) << "found under the far table and eaten";
}
