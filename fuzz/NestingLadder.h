#pragma once
// Coverage for how deep a text nests: each doubling of the depth of its arrays and objects is a
// branch of its own, so that the fuzzer keeps an input that nests deeper than any before it and
// climbs by itself (the depth gives the reader no new code to cover, so without this it never
// does). A target then checks that no reader takes a text deeper than the game's bound: a reader
// that lost its bound is found at 65 levels, long before the thousands that break the stack.
#include <cstddef>
#include <string_view>

/// How deep `text` nests, noted as coverage.
inline std::size_t NoteNesting(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    static volatile int rung;
    int bits = 0;
    for (std::size_t d = deepest; d >>= 1;) ++bits;
    switch (bits) {
        case 0: rung = 0; break;
        case 1: rung = 1; break;
        case 2: rung = 2; break;
        case 3: rung = 3; break;
        case 4: rung = 4; break;
        case 5: rung = 5; break;
        case 6: rung = 6; break;
        case 7: rung = 7; break;
        case 8: rung = 8; break;
        case 9: rung = 9; break;
        case 10: rung = 10; break;
        case 11: rung = 11; break;
        case 12: rung = 12; break;
        case 13: rung = 13; break;
        case 14: rung = 14; break;
        default: rung = 15; break;
    }
    return deepest;
}
