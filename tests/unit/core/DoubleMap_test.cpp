/*
 * Exercises a two-way map in which each key and each value belongs to at most one pair. Every test
 * starts from the pairs levels and skins, then checks that refused additions change nothing, that
 * removal from either side clears both, and that listing follows key order. An empty string or a
 * null pointer stands for "nothing": it cannot be stored, and failed lookups return it.
 */
#include "core/DoubleMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Bundle {
    int id;
};

// The game's shape: bundles by name, where "empty" is an empty name or a null bundle.
struct DoubleMapTest : ::testing::Test {
    // The map holds only the addresses of these bundles, so they are kept in the fixture beside
    // it. spare stays unpaired until a test adds it.
    Bundle levels{1}, skins{2}, spare{3};
    DoubleMap<std::string, const Bundle*> map{8};

    void SetUp() override {
        map.Add("levels", &levels);
        map.Add("skins", &skins);
    }
};

TEST_F(DoubleMapTest, AddRefusesTakenOrEmptyHalves) {
    struct Case {
        const char* what;
        std::string key;
        const Bundle* value;
    };
    // In the third row both halves exist but in different pairs; accepting it would leave levels
    // or &skins in two pairs at once.
    const Case cases[] = {
        {"key taken", "levels", &spare},
        {"value taken", "manifest", &levels},
        {"both taken, unpaired", "levels", &skins},
        {"empty key", "", &spare},
        {"null value", "manifest", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map.Add(c.key, c.value);
        // Each refused Add must leave the map as it was, which is also why all the cases can share
        // one map without a reset.
        EXPECT_EQ(map.Keys(), (std::vector<std::string>{"levels", "skins"}));
        EXPECT_EQ(map.GetValueByKey("levels"), &levels);
        EXPECT_EQ(map.GetKeyByValue(&skins), "skins");
        EXPECT_FALSE(map.ContainsValue(&spare));
    }
}

TEST_F(DoubleMapTest, LookupsYieldEmptyForEmptyOrAbsent) {
    EXPECT_EQ(map.GetValueByKey("skins"), &skins);
    EXPECT_EQ(map.GetKeyByValue(&levels), "levels");
    EXPECT_EQ(map.GetValueByKey("nope"), nullptr);
    EXPECT_EQ(map.GetValueByKey(""), nullptr);
    EXPECT_EQ(map.GetKeyByValue(&spare), "");
    EXPECT_EQ(map.GetKeyByValue(nullptr), "");
    EXPECT_FALSE(map.ContainsKey(""));
    EXPECT_FALSE(map.ContainsValue(nullptr));
}

TEST_F(DoubleMapTest, ContainsNeedsBothPresentButNotPaired) {
    EXPECT_TRUE(map.Contains("levels", &levels));
    // Each half is looked up by itself, so a key and a value from two different pairs still give
    // true. To test a pairing, compare GetValueByKey with the value.
    EXPECT_TRUE(map.Contains("levels", &skins));
    EXPECT_FALSE(map.Contains("levels", &spare));
    EXPECT_FALSE(map.Contains("manifest", &levels));
}

TEST_F(DoubleMapTest, RemovalKeepsBothSidesTogether) {
    // Removing by key must also free the value, and removing by value the key; a leftover half
    // would block a later Add, as the new pairing below would show.
    map.RemoveByKey("levels");
    EXPECT_FALSE(map.ContainsValue(&levels));
    map.RemoveByValue(&skins);
    EXPECT_FALSE(map.ContainsKey("skins"));
    EXPECT_TRUE(map.Keys().empty());
    EXPECT_TRUE(map.Values().empty());

    // Freed halves can be paired anew.
    map.Add("skins", &levels);
    EXPECT_EQ(map.GetKeyByValue(&levels), "skins");

    // Removing an empty or unknown half does nothing, so the one pair stays.
    map.RemoveByKey("");
    map.RemoveByValue(nullptr);
    map.RemoveByKey("nope");
    EXPECT_EQ(map.Keys().size(), 1u);
    map.Clear();
    EXPECT_FALSE(map.ContainsKey("skins"));
    EXPECT_FALSE(map.ContainsValue(&levels));
}

TEST_F(DoubleMapTest, ListsAndForEachFollowKeyOrder) {
    // Added last but listed second, because its key sorts between the other two. Values and
    // ForEach follow the keys, not the addresses or ids, hence 1, 3, 2.
    map.Add("manifest", &spare);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"levels", "manifest", "skins"}));
    EXPECT_EQ(map.Values(), (std::vector<const Bundle*>{&levels, &spare, &skins}));

    std::vector<int> ids;
    map.ForEach([&](const std::string&, const Bundle* b) { ids.push_back(b->id); });
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 2}));
    map.ForEach(nullptr);  // an empty action is no call
}

}  // namespace
