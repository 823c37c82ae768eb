// World placements are kept between changes: after any mix of local changes, re-parenting and
// reads, they are bit for bit what working them out up the tree gives, and a transform's version
// moves on exactly when its own or an ancestor's placement changed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

// The placement worked out up the tree from the local values, as it always was.
Vec3 Scale(const Transform& t) { return t.parent() ? Vec3::scale(Scale(*t.parent()), t.localScale()) : t.localScale(); }
Quat Rotation(const Transform& t) { return t.parent() ? Rotation(*t.parent()) * t.localRotation() : t.localRotation(); }
Vec3 Position(const Transform& t) {
    if (!t.parent()) return t.localPosition();
    const Transform& p = *t.parent();
    return Position(p) + Rotation(p).rotate(Vec3::scale(Scale(p), t.localPosition()));
}

template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Below(const Transform* t, const Transform* top) {
    for (; t && top; t = t->parent())
        if (t == top) return true;
    return false;
}

struct Mix {
    const char* name;
    unsigned seed;
    int readEvery;  ///< read the placements after every n-th change (1: always)
};

class TransformCacheTest : public ::testing::TestWithParam<Mix> {
protected:
    void SetUp() override { engine::Application::resetEngineState(); }
    void TearDown() override { engine::Application::resetEngineState(); }
};

TEST_P(TransformCacheTest, KeptPlacementsMatchTheTreeAndVersionsFollowChanges) {
    const Mix& mix = GetParam();
    auto& sm = engine::SceneManager::get();
    // Two chains of three under one root, and a loose object to re-parent.
    std::vector<Transform*> t;
    t.push_back(&sm.createObject("root")->transform());
    for (int chain = 0; chain < 2; ++chain) {
        Transform* at = t[0];
        for (int i = 0; i < 3; ++i) {
            at = &sm.createObject("n" + std::to_string(chain) + std::to_string(i), at)->transform();
            t.push_back(at);
        }
    }
    t.push_back(&sm.createObject("loose")->transform());

    std::mt19937 rng(mix.seed);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    std::vector<uint64_t> seen(t.size());
    std::vector<bool> fresh(t.size(), false);  // read since the last change
    for (int step = 0; step < 400; ++step) {
        Transform* c = t[rng() % t.size()];
        const Transform* moved = c;
        switch (rng() % 6) {
            case 0: c->setLocalPosition({u(rng), u(rng), u(rng)}); break;
            case 1: c->setLocalRotation(Quat::fromEuler({u(rng) * 90, u(rng) * 90, u(rng) * 90})); break;
            case 2: c->setLocalScale({1.0f + u(rng) / 4, 1.0f + u(rng) / 4, 1.0f + u(rng) / 4}); break;
            case 3: c->setPosition({u(rng), u(rng), u(rng)}); break;
            case 4: c->setRotation(Quat::fromEuler({0, u(rng) * 90, 0})); break;
            default: {
                Transform* to = t[rng() % t.size()];
                const Transform* was = c->parent();
                c->setParent(to == t[0] && rng() % 2 ? nullptr : to);  // refused where it would loop
                if (c->parent() == was) moved = nullptr;
                break;
            }
        }
        for (size_t i = 0; i < t.size(); ++i) {
            const bool affected = Below(t[i], moved);
            if (fresh[i]) {
                if (affected) {
                    EXPECT_NE(t[i]->worldVersion(), seen[i]) << step << " " << i;
                } else {
                    EXPECT_EQ(t[i]->worldVersion(), seen[i]) << step << " " << i;
                }
            }
            if (affected) fresh[i] = false;
        }
        if (step % mix.readEvery) continue;
        for (size_t i = 0; i < t.size(); ++i) {
            // Some in the tree's order, some from the bottom up.
            const size_t k = step % 2 ? i : t.size() - 1 - i;
            ASSERT_TRUE(Same(t[k]->position(), Position(*t[k]))) << "step " << step << " node " << k;
            ASSERT_TRUE(Same(t[k]->rotation(), Rotation(*t[k]))) << "step " << step << " node " << k;
            ASSERT_TRUE(Same(t[k]->lossyScale(), Scale(*t[k]))) << "step " << step << " node " << k;
            seen[k] = t[k]->worldVersion();
            fresh[k] = true;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformCacheTest,
                         ::testing::Values(Mix{"ReadAfterEveryChange", 1, 1}, Mix{"ReadNowAndThen", 2, 5},
                                           Mix{"ReadRarely", 3, 17}),
                         [](const ::testing::TestParamInfo<Mix>& i) { return std::string(i.param.name); });

}  // namespace
