/*
 * Turns JSON assets into buff definitions and keeps them by path for the run. Load asks the cache
 * first, then parses the file and has Read check it. Read gives back either a complete definition
 * or null with the reason in `why`, which Load puts in its warning.
 */
#include "characters/ScriptableBuff.h"

#include <map>

#include "characters/TimedBuff.h"
#include "core/RunState.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

namespace {
struct BuffAssets {
    // The transparent comparison lets Load search by string_view without building a string.
    std::map<std::string, std::unique_ptr<ScriptableBuff>, std::less<>> byPath;
};

// A missing key is no error: `out` keeps its default and the result is true. Only a value of the
// wrong type fails, with the reason in `why`.
bool ReadNumber(const engine::Json& doc, const char* key, float& out, std::string& why) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_number()) return why = std::string("'") + key + "' must be a number", false;
    out = it->get<float>();
    return true;
}

// The definition a file describes, or none with the reason.
std::unique_ptr<ScriptableBuff> Read(const engine::Json& doc, std::string& why) {
    if (!doc.is_object()) return why = "is no object", nullptr;
    const std::string type = doc.value("type", "");
    std::unique_ptr<ScriptableBuff> buff;
    if (type == "ScriptableSpeedBuff") {
        // Built under its own type so that SpeedIncrease can be filled, then moved to the base
        // pointer for the shared fields.
        auto speed = std::make_unique<ScriptableSpeedBuff>();
        if (!ReadNumber(doc, "SpeedIncrease", speed->SpeedIncrease, why)) return nullptr;
        buff = std::move(speed);
    } else {
        return why = "names no buff type ('" + type + "')", nullptr;
    }
    if (!ReadNumber(doc, "Duration", buff->Duration, why)) return nullptr;
    float stacking = 0;
    if (!ReadNumber(doc, "durationStackedType", stacking, why)) return nullptr;
    // Checked while still a float, so 1.5 is refused instead of being cut to 1 by the cast. A
    // missing key leaves 0, which is Reset.
    if (stacking != 0 && stacking != 1 && stacking != 2)
        return why = "'durationStackedType' must be 0, 1 or 2", nullptr;
    buff->durationStackedType = static_cast<DurationStackedType>(static_cast<int>(stacking));
    if (auto it = doc.find("IsEffectStacked"); it != doc.end()) {
        if (!it->is_boolean()) return why = "'IsEffectStacked' must be true or false", nullptr;
        buff->IsEffectStacked = it->get<bool>();
    }
    return buff;
}
}  // namespace

const ScriptableBuff* ScriptableBuff::Load(std::string_view path) {
    auto& assets = RunState::get<BuffAssets>().byPath;
    // A hit may hold null: a file that already failed, which is neither read nor reported again.
    if (auto it = assets.find(path); it != assets.end()) return it->second.get();
    std::string why;
    std::unique_ptr<ScriptableBuff> buff;
    if (auto doc = engine::Resources::loadJson(path, why)) buff = Read(*doc, why);
    if (!buff) {
        engine::log::warning("buff '" + std::string(path) + "' " + why);
    } else {
        buff->name = std::string(path);
    }
    // A bad file is remembered as none, so that it is reported once.
    return assets.emplace(std::string(path), std::move(buff)).first->second.get();
}

std::unique_ptr<TimedBuff> ScriptableSpeedBuff::InitializeBuff(engine::GameObject* obj) const {
    return std::make_unique<TimedSpeedBuff>(*this, obj);
}
