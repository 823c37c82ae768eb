#include "engine/nav/NavTileLayers.h"

#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::navdetail {
namespace {

constexpr float kCs = nav::kCellSize;
constexpr float kCh = nav::kCellHeight;
// How far below or above a floor cell an area box may end and still mark it.
constexpr float kAreaTolerance = 2 * kCh;

struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

}  // namespace

AgentCells AgentCells::of(const NavAgentType& agent) {
    AgentCells c;
    c.height = static_cast<int>(std::ceil(agent.height / kCh - 1e-3f));
    c.climb = static_cast<int>(std::floor(agent.climb / kCh + 1e-3f));
    c.radius = static_cast<int>(std::ceil(agent.radius / kCs - 1e-3f));
    c.border = c.radius + 3;
    return c;
}

bool buildTileLayers(const TileJob& job, const std::vector<PreparedBox>& sources, const std::vector<PreparedBox>& areas,
                     dtTileCacheCompressor& compressor, std::vector<TileData>& out, std::string& error) {
    rcContext ctx(false);
    const int side = nav::kTileCells + 2 * job.agent.border;
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, side, side, job.bmin, job.bmax, kCs, kCh))
        return error = "out of memory (heightfield)", false;
    // A bottom face with nothing under it (the floor's) is no ceiling for anything: left out.
    float lowest = job.bmax[1];
    for (int i : job.sources) lowest = std::min(lowest, sources[i].bmin[1]);
    for (int i : job.sources) rasterizeBox(&ctx, *hf, sources[i], job.agent.climb, sources[i].bmin[1] > lowest + kCh);
    rcFilterLowHangingWalkableObstacles(&ctx, job.agent.climb, *hf);
    rcFilterLedgeSpans(&ctx, job.agent.height, job.agent.climb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, job.agent.height, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, job.agent.height, job.agent.climb, *hf, *chf))
        return error = "out of memory (compact heightfield)", false;
    hf.reset();
    if (chf->spanCount == 0) return true;
    // Recast draws a box's faces, not its inside: a floor inside an upright box (under a
    // cupboard) is cut, up to just under the box's own top.
    for (int i : job.sources) {
        const PreparedBox& b = sources[i];
        if (b.upright) markBox(&ctx, *chf, b, b.bottom - kAreaTolerance, b.top - kAreaTolerance, RC_NULL_AREA);
    }
    // Not-walkable boxes cut before the erosion, so agents keep their radius away from them.
    for (int i : job.areas)
        if (areas[i].area == nav::kAreaNotWalkable)
            markBox(&ctx, *chf, areas[i], areas[i].bmin[1] - kAreaTolerance, areas[i].bmax[1] + kAreaTolerance,
                    RC_NULL_AREA);
    if (!rcErodeWalkableArea(&ctx, job.agent.radius, *chf)) return error = "erosion failed", false;
    // In ascending id (the list is sorted so): where boxes overlap the higher id is marked last.
    // The marks go into the layers, so they hold whenever the tile cache builds the tile.
    for (int i : job.areas)
        if (areas[i].area != nav::kAreaNotWalkable)
            markBox(&ctx, *chf, areas[i], areas[i].bmin[1] - kAreaTolerance, areas[i].bmax[1] + kAreaTolerance,
                    static_cast<unsigned char>(areas[i].area));

    RcPtr<rcHeightfieldLayerSet> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, job.agent.border, job.agent.height, *lset))
        return error = "layers failed", false;
    chf.reset();
    // The lowest floors first (the room's own floor is layer 0); any beyond kMaxLayers are dropped.
    std::vector<int> order(static_cast<size_t>(lset->nlayers));
    for (int i = 0; i < lset->nlayers; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const rcHeightfieldLayer &la = lset->layers[a], &lb = lset->layers[b];
        return la.hmin != lb.hmin ? la.hmin < lb.hmin : a < b;
    });
    for (int k = 0; k < std::min(lset->nlayers, kMaxLayers); ++k) {
        const rcHeightfieldLayer& l = lset->layers[order[k]];
        dtTileCacheLayerHeader h{};
        h.magic = DT_TILECACHE_MAGIC;
        h.version = DT_TILECACHE_VERSION;
        h.tx = job.tx;
        h.ty = job.tz;
        h.tlayer = k;
        dtVcopy(h.bmin, l.bmin);
        dtVcopy(h.bmax, l.bmax);
        h.width = static_cast<unsigned char>(l.width);
        h.height = static_cast<unsigned char>(l.height);
        h.minx = static_cast<unsigned char>(l.minx);
        h.maxx = static_cast<unsigned char>(l.maxx);
        h.miny = static_cast<unsigned char>(l.miny);
        h.maxy = static_cast<unsigned char>(l.maxy);
        h.hmin = static_cast<unsigned short>(l.hmin);
        h.hmax = static_cast<unsigned short>(l.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &h, l.heights, l.areas, l.cons, &data, &size)))
            return error = "layer data failed", false;
        out.emplace_back(job.tx, job.tz, k, data, size);
    }
    return true;
}

}  // namespace engine::navdetail
