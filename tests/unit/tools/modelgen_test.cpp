// The models the build generates (tools/modelgen into Resources/Models/) against the templates
// that name them: a name with no model draws nothing, a skin joint the animator's model lacks
// stands still while the rest moves, a state without its clip freezes in the rest pose, and a
// piece drawn larger than its body sinks into the floor as it lies (smaller, it floats).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GltfIo.h"
#include "engine/render/ModelAsset.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

/// A MeshRenderer that names a model, with what the template says around it.
struct Use {
    std::string where;  ///< "Characters/Cat.json: Body"
    std::string model;
    bool skinned = false;
    std::string poseModel;  ///< the model of the nearest animator at or above it
    bool body = false;      ///< the object has a collider or a rigid body of its own
    bool box = false;       ///< ... and a box MeshFilter, whose size is `size`
    engine::Vec3 size;
};

struct Animated {
    std::string where, model, controller;
};

const Json* Component(const Json& o, const char* type) {
    const auto list = o.find("components");
    if (list == o.end() || !list->is_array()) return nullptr;
    for (const Json& c : *list)
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

std::string Field(const Json* c, const char* name) {
    if (!c || !c->contains("fields")) return "";
    return (*c)["fields"].value(name, "");
}

struct Templates {
    std::vector<Use> uses;
    std::vector<Animated> animators;

    Templates() {
        const fs::path root = fs::path(SH_SOURCE_DIR) / "content/resources";
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".json") continue;
            const auto text = engine::readFileText(e.path().string());
            if (!text) continue;
            const Json doc = Json::parse(*text, nullptr, false);
            if (!doc.is_object() || !doc.contains("objects")) continue;
            const std::string file = fs::relative(e.path(), root).string();
            std::map<int, const Json*> byId;
            for (const Json& o : doc["objects"]) byId[o.value("id", 0)] = &o;
            for (const Json& o : doc["objects"]) {
                const std::string where = file + ": " + o.value("name", "");
                if (const Json* a = Component(o, "Animator"); a && !Field(a, "model").empty())
                    animators.push_back({where, Field(a, "model"), Field(a, "controller")});
                const Json* r = Component(o, "MeshRenderer");
                if (Field(r, "model").empty()) continue;
                Use u;
                u.where = where;
                u.model = Field(r, "model");
                u.skinned = (*r)["fields"].value("skinned", false);
                for (const Json* up = &o; up;) {
                    if (const Json* a = Component(*up, "Animator")) {
                        u.poseModel = Field(a, "model");
                        break;
                    }
                    const auto p = byId.find(up->value("parent", 0));
                    up = p == byId.end() ? nullptr : p->second;
                }
                for (const char* body : {"MeshCollider", "BoxCollider", "Rigidbody"})
                    u.body = u.body || Component(o, body);
                if (const Json* f = Component(o, "MeshFilter"); f && Field(f, "kind") == "box") {
                    const Json& s = (*f)["fields"]["size"];
                    u.box = true;
                    u.size = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
                }
                uses.push_back(u);
            }
        }
    }
};

const Templates& All() {
    static const Templates t;
    return t;
}

std::shared_ptr<engine::ModelAsset> Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<engine::ModelAsset>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<engine::ModelAsset> m;
    if (auto bytes = engine::readFileText(std::string(SH_BIN_DIR) + "/Resources/" + path + ".glb")) {
        auto read = std::make_shared<engine::ModelAsset>();
        std::string why;
        if (engine::readGlb(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), *read, why))
            m = read;
        else
            ADD_FAILURE() << path << ": " << why;
    }
    return cache[path] = m;
}

TEST(ModelgenTest, EveryModelATemplateNamesIsBuiltAndHasTriangles) {
    ASSERT_GT(All().uses.size(), 30u) << "the templates were not found";
    for (const Use& u : All().uses) {
        SCOPED_TRACE(u.where);
        const auto m = Load(u.model);
        ASSERT_NE(m, nullptr) << u.model << " was not built";
        EXPECT_GT(m->triangleCount(), 0);
    }
}

TEST(ModelgenTest, EveryModelIsStoredInDrawingOrderSoALaunchNeedNotReorderIt) {
    for (const Use& u : All().uses) {
        SCOPED_TRACE(u.model);
        const auto m = Load(u.model);
        ASSERT_NE(m, nullptr);
        for (const engine::ModelMesh& mesh : m->meshes) {
            // Vertices in the order the triangles first use them, none unused: what ordering
            // for the vertex cache and fetch leaves (and a file written without it does not).
            uint32_t next = 0;
            for (const auto i : mesh.indices) {
                ASSERT_LE(i, next) << "a vertex used before the ones ahead of it";
                if (i == next) ++next;
            }
            EXPECT_EQ(next, mesh.vertices.size());
        }
    }
}

TEST(ModelgenTest, ASkinnedLookMovesOnItsAnimatorsJoints) {
    int checked = 0;
    for (const Use& u : All().uses) {
        if (!u.skinned) continue;
        SCOPED_TRACE(u.where);
        const auto skin = Load(u.model), pose = u.poseModel.empty() ? nullptr : Load(u.poseModel);
        ASSERT_NE(skin, nullptr);
        // A skinned model without a skin is drawn rigid where its object stands: fine.
        if (skin->skin.joints.empty()) continue;
        ASSERT_NE(pose, nullptr) << "a skin with no animator model above it stands in its rest pose";
        for (int j : skin->skin.joints) {
            const std::string& name = skin->nodes[static_cast<size_t>(j)].name;
            EXPECT_GE(pose->findNode(name), 0) << "joint " << name << " is not in " << u.poseModel;
        }
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST(ModelgenTest, EveryStateOfAnAnimatedModelHasItsClip) {
    ASSERT_FALSE(All().animators.empty());
    for (const Animated& a : All().animators) {
        SCOPED_TRACE(a.where);
        const auto m = Load(a.model);
        ASSERT_NE(m, nullptr) << a.model;
        const auto text =
            engine::readFileText(std::string(SH_SOURCE_DIR) + "/content/resources/" + a.controller + ".json");
        ASSERT_TRUE(text) << a.controller;
        const Json ctl = Json::parse(*text, nullptr, false);
        for (const Json& s : ctl.value("states", Json::array())) {
            const std::string clip = s.value("clip", s.value("name", ""));
            EXPECT_NE(m->findClip(clip), nullptr) << a.model << " has no clip '" << clip << "'";
        }
    }
}

TEST(ModelgenTest, APieceWithABodyIsDrawnTheSizeOfItsBox) {
    int checked = 0;
    for (const Use& u : All().uses) {
        if (!u.body || !u.box) continue;
        SCOPED_TRACE(u.where + " (" + u.model + ")");
        const auto m = Load(u.model);
        ASSERT_NE(m, nullptr);
        engine::Vec3 lo, hi;
        m->bounds(lo, hi);
        const float half[3] = {u.size.x / 2, u.size.y / 2, u.size.z / 2};
        const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
        float reach = 0, most = 0;
        for (int k = 0; k < 3; ++k) {
            // The box is about the object's place: the model may stand a little over its edge (a
            // rounded or jagged outline), never far; and it must fill it on its longest side.
            EXPECT_LE(h[k], half[k] * 1.3f + 0.005f) << "axis " << k;
            EXPECT_GE(l[k], -half[k] * 1.3f - 0.005f) << "axis " << k;
            if (half[k] > most) most = half[k], reach = std::max(h[k], -l[k]);
        }
        EXPECT_GE(reach, most * 0.7f) << "drawn much smaller than its body";
        ++checked;
    }
    EXPECT_GE(checked, 8) << "the broken pieces and the swing's parts";
}

}  // namespace
