// Rebuilding the mesh in place: the tiles built again give what a whole build of the same boxes
// gives (floors above floors included), a change undone gives the first mesh back, and the area
// ids of pieces that stay survive the rebuild of their tile. A baked mesh put in place is the
// built one, rebuilt from as it is; a bake that does not fit is built over.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/resources/Json.h"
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

// --- a baked mesh ------------------------------------------------------------------------------

constexpr unsigned kBakedRoom = kBed | kCupboard | kTable;

TEST_F(NavRebuildTest, ABakedMeshIsTheBuiltOneAndRebuildsGoOnFromIt) {
    ASSERT_TRUE(nav().buildNow(Room(kBakedRoom)));
    const std::vector<float> built = Fingerprint();
    const int tiles = nav().tileCount();
    const std::string baked = nav().bakeMesh();
    ASSERT_FALSE(baked.empty());
    ASSERT_TRUE(nav().buildNow(Room(kCupboard | kTable)));
    const std::vector<float> flipped = Fingerprint();

    nav().reset();
    ASSERT_TRUE(nav().buildNow(Room(kBakedRoom), baked));
    EXPECT_TRUE(nav().lastBuildBaked());
    EXPECT_EQ(nav().lastBuildTiles(), 0);
    EXPECT_EQ(nav().tileCount(), tiles);
    EXPECT_EQ(Fingerprint(), built);
    // The bed flips: only the tiles it reaches are built, into what a whole build gives.
    nav().requestRebuild(Room(kCupboard | kTable));
    nav().update(0);
    EXPECT_GT(nav().lastBuildTiles(), 0);
    EXPECT_LT(nav().lastBuildTiles(), 9);
    EXPECT_EQ(Fingerprint(), flipped);
    EXPECT_TRUE(nav().bakeMesh().empty()) << "a rebuilt mesh is not the first build any more";
}

// Where the bake's first tile begins: its header (magic, version, the agent type, the bounds),
// the boxes (40 bytes a source, 44 an area box), the tile count, the tile's place and size.
size_t FirstTileAt(const NavBuildInput& in) {
    return 44 + 4 + 40 * in.meshes.size() + 4 + 44 * in.modifiers.size() + 4 + 16;
}
// In a Detour tile (format 7): the header's polygon count at 24 and vertex count at 28; the
// 100-byte header is followed by the vertices (12 bytes each), then the polygons, whose corner
// indices start 4 bytes in.
constexpr size_t kPolyCountAt = 24, kVertCountAt = 28, kTileHeaderBytes = 100;

struct Misfit {
    const char* name;
    std::function<void(std::string& bytes, NavBuildInput& in)> change;
    bool otherAgent;  ///< the agent type is another when the bake is offered
    bool damaged;     ///< said as a warning; another input or agent type is only an info line
};

class NavBakeMisfitTest : public NavRebuildTest, public ::testing::WithParamInterface<Misfit> {};

TEST_P(NavBakeMisfitTest, ABakeThatDoesNotFitIsBuiltOver) {
    const Misfit& c = GetParam();
    auto& events = engine::EventLog::get();
    events.keepInMemory(true);
    engine::log::setQuiet(true);
    NavBuildInput in = Room(kBakedRoom);
    ASSERT_TRUE(nav().buildNow(in));
    std::string bytes = nav().bakeMesh();
    c.change(bytes, in);
    if (c.otherAgent) {
        engine::NavSettings other = navtest::SmallAgents();
        other.agent.radius = 0.3f;
        nav().configure(other);
    }
    ASSERT_TRUE(nav().buildNow(in));
    const std::vector<float> expected = Fingerprint();  // what a build gives
    nav().reset();
    events.clearRecords();

    ASSERT_TRUE(nav().buildNow(in, bytes));
    EXPECT_FALSE(nav().lastBuildBaked());
    EXPECT_GT(nav().lastBuildTiles(), 0);
    EXPECT_EQ(Fingerprint(), expected);
    int warnings = 0;
    for (const auto& r : events.records())
        if (r.value("type", "") == "log" && r.value("text", "").find("baked mesh") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, c.damaged ? 1 : 0);
    events.keepInMemory(false);
    events.clearRecords();
}

void SetInt(std::string& bytes, size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, sizeof v); }
int32_t GetInt(const std::string& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Misfits, NavBakeMisfitTest,
    ::testing::Values(
        Misfit{"AnotherInput", [](std::string&, NavBuildInput& in) { in = Room(kCupboard | kTable); }, false, false},
        Misfit{"AnotherAgentType", [](std::string&, NavBuildInput&) {}, true, false},
        Misfit{"CutShort", [](std::string& b, NavBuildInput&) { b.resize(b.size() - 7); }, false, true},
        Misfit{"NotABake", [](std::string& b, NavBuildInput&) { b[0] = static_cast<char>(b[0] ^ 0x5a); }, false, true},
        Misfit{"AnotherVersion", [](std::string& b, NavBuildInput&) { SetInt(b, 4, 2); }, false, true},
        Misfit{"ABytePastItsEnd", [](std::string& b, NavBuildInput&) { b += 'x'; }, false, true},
        Misfit{"ATileCountingAPolygonMore",
               [](std::string& b, NavBuildInput& in) {
                   const size_t t = FirstTileAt(in);
                   SetInt(b, t + kPolyCountAt, GetInt(b, t + kPolyCountAt) + 1);
               },
               false, true},
        Misfit{"APolygonCornerPastTheVertices",
               [](std::string& b, NavBuildInput& in) {
                   const size_t t = FirstTileAt(in);
                   const size_t poly = t + kTileHeaderBytes + 12 * static_cast<size_t>(GetInt(b, t + kVertCountAt));
                   b[poly + 4] = static_cast<char>(0xff);
                   b[poly + 5] = static_cast<char>(0xff);
               },
               false, true}),
    [](const ::testing::TestParamInfo<Misfit>& i) { return std::string(i.param.name); });

}  // namespace
