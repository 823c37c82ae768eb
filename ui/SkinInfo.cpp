/*
 * Turns the text of one skin record into a checked SkinInfo and derives a skin's resource paths
 * from its side and ID. Parse stops at the first field that does not fit and returns nothing, with
 * the reason in `why`; its number fields share one reader that tests presence, type and range. The
 * paths are built when first asked for and then kept in the skin.
 */
#include "ui/SkinInfo.h"

#include <cstdint>
#include <limits>

#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace {
const char* SideName(ChildOrSnack side) { return side == ChildOrSnack::Snack ? "Snack" : "Child"; }

// A whole number within [min, int32 max]; `why` says what is wrong otherwise.
bool ReadInt(const engine::Json& record, const char* key, int min, std::optional<int> fallback, int& out,
             std::string& why) {
    auto it = record.find(key);
    if (it == record.end()) {
        // The default stands in only for an absent key and is not tested against `min`; a key that
        // is present with the wrong type still fails below.
        if (fallback) {
            out = *fallback;
            return true;
        }
        why = std::string("\"") + key + "\" is missing";
        return false;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const bool whole = it->is_number_integer();
    // Compared as unsigned first, since a value beyond int64 would change when read as int64 and
    // could then pass the range test.
    const bool tooBig = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(kMax);
    const int64_t v = whole && !tooBig ? it->get<int64_t>() : 0;
    if (!whole || tooBig || v < min || v > kMax) {
        why = std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + ", not " + it->dump();
        return false;
    }
    out = static_cast<int>(v);
    return true;
}
}  // namespace

const std::string& SkinInfo::Icon() const {
    // Kept after the first call, so PlayerType and ID must be final by then; a later change would
    // leave the old path.
    if (icon.empty()) icon = std::string("Icon/") + SideName(PlayerType) + std::to_string(ID);
    return icon;
}

const std::string& SkinInfo::SkinModel() const {
    if (skinModel.empty()) skinModel = std::string("Model/") + SideName(PlayerType) + std::to_string(ID);
    return skinModel;
}

std::optional<SkinInfo> SkinInfo::Parse(std::string_view jsonText, std::string& why) {
    std::optional<engine::Json> parsed = engine::Resources::parseJson(jsonText, why);
    if (!parsed) {
        // Every reason is worded to follow the record's path in SkinManager's log line.
        why = "is " + why;
        return std::nullopt;
    }
    const engine::Json& record = *parsed;
    if (!record.is_object()) {
        why = "is not a JSON object";
        return std::nullopt;
    }
    SkinInfo skin;
    auto name = record.find("SkinName");
    if (name == record.end() || !name->is_string() || name->get<std::string>().empty()) {
        why = "\"SkinName\" must be a text that is not empty";
        return std::nullopt;
    }
    skin.SkinName = name->get<std::string>();
    // Held as plain numbers until their upper limit is checked too, so the casts at the end get
    // only 0 or 1.
    int side = 0, way = 0;
    if (!ReadInt(record, "ID", 0, std::nullopt, skin.ID, why)) return std::nullopt;
    if (!ReadInt(record, "PlayerType", 0, std::nullopt, side, why)) return std::nullopt;
    if (side > 1) {
        why = "\"PlayerType\" must be 0 (child) or 1 (snake), not " + std::to_string(side);
        return std::nullopt;
    }
    if (!ReadInt(record, "getWay", 0, std::nullopt, way, why)) return std::nullopt;
    if (way > 1) {
        why = "\"getWay\" must be 0 (videos) or 1 (coins), not " + std::to_string(way);
        return std::nullopt;
    }
    // A negative price would pay the player for buying; no videos would give the skin away.
    if (!ReadInt(record, "CoinCost", 0, 0, skin.CoinCost, why)) return std::nullopt;
    if (!ReadInt(record, "LookAdCount", 1, 1, skin.LookAdCount, why)) return std::nullopt;
    skin.PlayerType = static_cast<ChildOrSnack>(side);
    skin.getWay = static_cast<GetWay>(way);
    return skin;
}
