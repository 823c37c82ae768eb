#pragma once
// The physics layers of the characters (app/ names them at start-up): what a guard's eyes look
// for and what blocks them.
struct CharacterLayers {
    static constexpr int Furniture = 1;
    static constexpr int Wall = 8;
    static constexpr int Snake = 9;
    static constexpr int Ground = 10;
    static constexpr int Child = 11;
    static constexpr int Animal = 12;
};
