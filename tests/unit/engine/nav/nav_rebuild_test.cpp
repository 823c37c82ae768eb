// Rebuilding the mesh in place: the tiles built again give what a whole build of the same boxes
// gives (floors above floors included), a change undone gives the first mesh back, and the area
// ids of pieces that stay survive the rebuild of their tile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/nav/NavWorld.h"
#include "support/NavFixture.h"

namespace {
using engine::NavAreaBox;
using engine::NavBuildInput;
using engine::NavSourceBox;
using engine::NavWorld;
using engine::Quat;
using engine::Vec3;

using navtest::Area;
using navtest::Box;
/// The area id the pieces' undersides are marked with.
constexpr int kUnderside = 3;

/// A top from `u` to `u + thick` over [x0, x1] x [z0, z1] on four 8 cm legs, with an area box
/// under it.
void AddPiece(NavBuildInput& in, float x0, float z0, float x1, float z1, float u, float thick, int area) {
    in.meshes.push_back(Box({x0, u, z0}, {x1, u + thick, z1}));
    for (float x : {x0 + 0.04f, x1 - 0.04f})
        for (float z : {z0 + 0.04f, z1 - 0.04f})
            in.meshes.push_back(Box({x - 0.04f, 0, z - 0.04f}, {x + 0.04f, u, z + 0.04f}));
    in.modifiers.push_back(Area({x0, 0, z0}, {x1, u, z1}, area));
}

// What a room holds: each flag a piece (tiles are 3.2 m, their edges at 0 and +-3.2).
enum Piece : unsigned {
    kBed = 1,       ///< a bed, its top a floor of its own over the floor under it
    kCupboard = 2,  ///< solid, across the tile edge at x = 0
    kTable = 4,     ///< a table
    kTableMoved = 8,
    kYard = 16,         ///< more floor, reaching tiles the room does not
    kStripArea7 = 32,   ///< the strip before the cupboard marked 7 instead of 3
    kNotWalkable = 64,  ///< a not-walkable box in the middle of the room
};

NavBuildInput Room(unsigned pieces) {
    NavBuildInput in;
    in.meshes.push_back(Box({-5, -0.2f, -5}, {5, 0, 5}));
    if (pieces & kBed) AddPiece(in, -2.8f, -2.6f, -1.2f, -0.6f, 0.55f, 0.25f, kUnderside);
    if (pieces & kCupboard) {
        in.meshes.push_back(Box({-0.5f, 0, -4.9f}, {0.5f, 1.8f, -4.3f}));
        in.modifiers.push_back(Area({-0.5f, 0, -4.3f}, {0.5f, 0.5f, -3.7f}, pieces & kStripArea7 ? 7 : 3));
    }
    if (pieces & kTable) AddPiece(in, 1.0f, 1.0f, 2.4f, 1.9f, 0.7f, 0.05f, 5);
    if (pieces & kTableMoved) AddPiece(in, 1.4f, -2.2f, 2.8f, -1.3f, 0.7f, 0.05f, 5);
    if (pieces & kYard) in.meshes.push_back(Box({5, -0.2f, -2}, {9, 0, 2}));
    if (pieces & kNotWalkable) in.modifiers.push_back(Area({-1, -0.1f, 2}, {0, 1, 3}, engine::nav::kAreaNotWalkable));
    return in;
}

class NavRebuildTest : public NavFixture {
protected:
    /// The mesh as queries see it: the area under every 10 cm of the room and the yard at floor
    /// height and at the bed top's, the mesh height there, and some path lengths.
    static std::vector<float> Fingerprint() {
        std::vector<float> f;
        for (int iz = 0; iz < 100; ++iz)
            for (int ix = 0; ix < 140; ++ix) {
                const float x = -4.95f + 0.1f * ix, z = -4.95f + 0.1f * iz;
                for (float y : {0.0f, 0.8f}) {
                    f.push_back(static_cast<float>(nav().areaAt({x, y, z})));
                    Vec3 p;
                    f.push_back(nav().samplePosition({x, y, z}, 0.2f, p) ? p.y : -1.0f);
                }
            }
        const Vec3 ends[] = {{-4, 0, -4}, {4, 0, 4},    {-4, 0, 4},       {4, 0, -4},
                             {0, 0, -3},  {7.5f, 0, 0}, {-2, 0.8f, -1.6f}};
        for (const Vec3& a : ends)
            for (const Vec3& b : ends) f.push_back(nav().pathLength(a, b));
        return f;
    }
};

struct Change {
    const char* name;
    unsigned from, to;
};
class NavRebuildChangeTest : public NavRebuildTest, public ::testing::WithParamInterface<Change> {};

TEST_P(NavRebuildChangeTest, RebuiltInPlaceAsIfBuiltWholeAndBackAgain) {
    const Change c = GetParam();
    ASSERT_TRUE(nav().buildNow(Room(c.from)));
    const std::vector<float> before = Fingerprint();
    const int tilesBefore = nav().tileCount();

    engine::AsyncOp op = nav().requestRebuild(Room(c.to));
    nav().update(0);
    ASSERT_TRUE(op.ok());
    EXPECT_GT(nav().lastBuildTiles(), 0);
    EXPECT_LT(nav().lastBuildTiles(), 9) << "only the tiles the change reaches";
    const std::vector<float> rebuilt = Fingerprint();
    EXPECT_NE(rebuilt, before) << "the change shows";

    // Undone: the first mesh again, tile for tile.
    op = nav().requestRebuild(Room(c.from));
    nav().update(0);
    ASSERT_TRUE(op.ok());
    EXPECT_EQ(nav().tileCount(), tilesBefore);
    EXPECT_EQ(Fingerprint(), before);

    // And the rebuilt mesh is the one a whole build gives.
    ASSERT_TRUE(nav().buildNow(Room(c.to)));
    EXPECT_EQ(Fingerprint(), rebuilt);
}

INSTANTIATE_TEST_SUITE_P(Changes, NavRebuildChangeTest,
                         ::testing::Values(Change{"BedFlipped", kBed | kCupboard | kTable, kCupboard | kTable},
                                           Change{"BedAdded", kCupboard | kTable, kBed | kCupboard | kTable},
                                           Change{"CupboardOnATileEdgeFlipped", kBed | kCupboard | kTable,
                                                  kBed | kTable},
                                           Change{"TableMoved", kBed | kTable, kBed | kTableMoved},
                                           Change{"YardAdded", kBed | kTable, kBed | kTable | kYard},
                                           Change{"AreaIdChanged", kCupboard, kCupboard | kStripArea7},
                                           Change{"NotWalkableBoxAdded", kTable, kTable | kNotWalkable}),
                         [](const ::testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

TEST_F(NavRebuildTest, AreasOfThePiecesLeftSurviveTheirTileBeingRebuilt) {
    // A bed (area 3) and a table (area 5) in one tile; the bed flips away, a crate is put down
    // in the tile, the bed comes back.
    auto room = [](bool bed, bool crate = false) {
        NavBuildInput in;
        in.meshes.push_back(Box({-5, -0.2f, -5}, {5, 0, 5}));
        if (bed) AddPiece(in, 0.2f, 0.2f, 1.8f, 2.2f, 0.55f, 0.25f, kUnderside);
        AddPiece(in, 2.1f, 0.8f, 3.0f, 1.6f, 0.7f, 0.05f, 5);
        if (crate) in.meshes.push_back(Box({2.2f, 0, 2.5f}, {2.6f, 0.4f, 2.9f}));
        return in;
    };
    const Vec3 underBed{1.0f, 0, 1.2f}, underTable{2.55f, 0, 1.2f};
    ASSERT_TRUE(nav().buildNow(room(true)));
    ASSERT_EQ(nav().areaAt(underBed), kUnderside);
    ASSERT_EQ(nav().areaAt(underTable), 5);

    // The table's tile (the bed's too) is built again without the bed.
    nav().requestRebuild(room(false));
    nav().update(0);
    EXPECT_EQ(nav().areaAt(underBed), engine::nav::kAreaWalkable) << "the bed's area went with it";
    EXPECT_EQ(nav().areaAt(underTable), 5);
    Vec3 p;
    EXPECT_FALSE(nav().samplePosition({1.0f, 0.8f, 1.2f}, 0.1f, p)) << "nor is its top left behind";

    // Something else in the tile changes: the tile is built again, and the areas stay as they are.
    nav().requestRebuild(room(false, true));
    nav().update(0);
    EXPECT_FALSE(nav().isWalkable({2.4f, 0, 2.7f})) << "the crate is in";
    EXPECT_EQ(nav().areaAt(underBed), engine::nav::kAreaWalkable);
    EXPECT_EQ(nav().areaAt(underTable), 5);

    nav().requestRebuild(room(true));
    nav().update(0);
    EXPECT_EQ(nav().areaAt(underBed), kUnderside);
    EXPECT_EQ(nav().areaAt(underTable), 5);
    EXPECT_TRUE(nav().samplePosition({1.0f, 0.8f, 1.2f}, 0.1f, p)) << "the top, a floor of its own, is back";
}

}  // namespace
