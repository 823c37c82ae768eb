/*
 * Runs a name through a chain of checks in which the first failure supplies the reason. The
 * yes-or-no test is the same chain with an empty reason as a pass, so the two cannot disagree.
 */
#include "engine/bundles/SafeName.h"

#include "engine/resources/TextCheck.h"

namespace engine {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string unsafeNameReason(std::string_view name) {
    // Has to come before the dot check below, which reads name.front() and so needs at least one
    // character.
    if (name.empty()) return "is empty";
    if (name.size() > kMaxSafeNameLength) {
        return "is longer than " + std::to_string(kMaxSafeNameLength) + " bytes";
    }
    for (char ch : name) {
        if (isControl(static_cast<unsigned char>(ch))) return "holds a control character";
    }
    if (!isValidUtf8(name)) return "is not UTF-8";
    // ':' would name a drive or a stream on some file systems.
    if (name.find_first_of("/\\:") != std::string_view::npos || name.front() == '.') {
        return "leaves its folder";
    }
    return {};
}

bool isSafeName(std::string_view name) { return unsafeNameReason(name).empty(); }

std::string quotedName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    const bool cut = name.size() > kMaxSafeNameLength;
    for (char ch : name.substr(0, kMaxSafeNameLength)) {
        const auto c = static_cast<unsigned char>(ch);
        if (isControl(c) || c >= 0x80) {
            // Byte 0x1B, for example, becomes \x1b: high half 1, low half b. The cut counts bytes
            // of the name, not of this longer output.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    out += cut ? "...'" : "'";
    return out;
}

}  // namespace engine
