// The level rules table the game reads at launch (Resources/LevelRules.json): any document
// gives a table or a reason, and a table answers every level number it is asked about.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/LevelRules.h"
#include "engine/resources/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string why;
    auto rules = LevelRules::FromJson(doc, why);
    if (!rules) {
        if (why.empty()) std::abort();  // a refusal says why
        return 0;
    }
    // What a table writes it reads back the same.
    auto again = LevelRules::FromJson(rules->ToJson(), why);
    if (!again || again->ToJson() != rules->ToJson()) std::abort();
    for (int level : {INT_MIN, -1000000, -10, 0, 1, 10, 37, 38, 43, 1000000, INT_MAX}) {
        (void)rules->Of(level);
        (void)rules->Next(level);
        (void)rules->Previous(level);
        (void)rules->IsPlayable(level);
        const int countdownLevel = rules->CountdownLevel(level);
        if (rules->IsLoopLevel(countdownLevel)) std::abort();  // the loop counts down as a level before it
    }
    return 0;
}
