// Scene and template numbers are refused when they do not fit the field, never wrapped or
// turned into infinities that physics and the walkable mesh then choke on.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

template <class T>
bool Reads(const char* json, T& out) {
    std::string why;
    return engine::FieldCodec<T>::read(engine::Json::parse(json), out, engine::FieldContext{}, why);
}

TEST(FieldCodec, NumbersOutsideTheirFieldAreRefused) {
    struct Case {
        const char* json;
        bool asFloat, asInt, asByte;
    };
    const Case cases[] = {
        {"3", true, true, true},
        {"-3", true, true, false},
        {"255", true, true, true},
        {"256", true, true, false},
        {"2.5", true, false, false},
        {"1000000", true, true, false},
        {"1000001", false, true, false},
        {"-1e39", false, false, false},
        {"2147483648", false, false, false},
        {"-2147483649", false, false, false},
        {"18446744073709551615", false, false, false},
    };
    for (const Case& c : cases) {
        float f = 0;
        int i = 0;
        uint8_t b = 0;
        EXPECT_EQ(Reads(c.json, f), c.asFloat) << c.json;
        EXPECT_EQ(Reads(c.json, i), c.asInt) << c.json;
        EXPECT_EQ(Reads(c.json, b), c.asByte) << c.json;
    }
    engine::Vec3 v;
    EXPECT_TRUE(Reads("[1, 2, 3]", v));
    EXPECT_FALSE(Reads("[0, 0, -1e39]", v)) << "a bed leg beyond float range";
    engine::Color col;
    EXPECT_FALSE(Reads("[1, 1, 1e300]", col));
}

}  // namespace
