// A level's baked walkable mesh (Resources/Navigation/*.navmesh): whatever the reader takes is a
// mesh Detour can hold and be asked about.
#include <cstdint>
#include <string>

#include "engine/nav/NavBake.h"
#include "engine/nav/NavBuilder.h"
#include "engine/nav/NavMeshProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::navdetail;
    NavBake bake;
    std::string why;
    if (!readNavBake({reinterpret_cast<const char*>(data), size}, bake, why)) return 0;
    NavBuilder builder;
    BuildResult r;
    if (!builder.adopt(bake.input, bake.agent, std::move(bake.tiles), r)) return 0;
    probeBuiltMesh(r);
    return 0;
}
