/*
 * Checks that a lookup yields the stored value, or the value type's empty one (0, "" or nullptr)
 * when the key is absent, for ordered and unordered maps alike.
 */
#include "core/DictTool.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

TEST(DictTool, MissingKeyGivesTheEmptyValue) {
    const std::map<std::string, int> coins{{"gold", 5}};
    EXPECT_EQ(DictTool::GetValue(coins, std::string("gold")), 5);
    EXPECT_EQ(DictTool::GetValue(coins, std::string("silver")), 0);

    const std::unordered_map<int, std::string> names{{1, "Snake"}};
    EXPECT_EQ(DictTool::GetValue(names, 1), "Snake");
    EXPECT_EQ(DictTool::GetValue(names, 2), "");

    int target = 0;
    // std::less<> allows lookup by string_view without building a std::string key.
    const std::map<std::string, int*, std::less<>> byView{{"t", &target}};
    EXPECT_EQ(DictTool::GetValue(byView, std::string_view("t")), &target);
    EXPECT_EQ(DictTool::GetValue(byView, std::string_view("u")), nullptr);
}
