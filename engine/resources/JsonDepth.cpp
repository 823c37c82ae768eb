/*
 * Scans JSON text once, byte by byte, tracking open brackets outside strings, and stops at the
 * first one past the limit.
 */
#include "engine/resources/JsonDepth.h"

#include "engine/resources/TextCheck.h"

namespace engine {

std::string jsonNestingProblem(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // whatever is escaped, a quote included
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With maxDepth 2, "[[[" is refused at its third bracket, while "[[],[]]" passes
                // because closers give depth back.
                if (++depth > maxDepth)
                    return "nested deeper than " + std::to_string(maxDepth) + " levels at " + textPosition(text, i + 1);
                break;
            case ']':
            case '}':
                // A stray closer leaves depth at zero; the unsigned count would otherwise wrap to
                // a huge value.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return {};
}

}  // namespace engine
