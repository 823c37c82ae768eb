// KitSettings.json: the kits' settings, and the rule that the app token is never in a line the
// reader reports.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <vector>
#include "NestingLadder.h"

#include "engine/kits/AttributionConfig.h"
#include "engine/kits/KitSettings.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonDepth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t depth = NoteNesting(text);
    std::vector<engine::KitSettings::Problem> problems;
    engine::KitSettings s = engine::KitSettings::parse(text, "KitSettings.json", problems);
    // A file nested past the bound is refused whole: nothing but that one line.
    if (depth > engine::kMaxJsonDepth &&
        (problems.size() != 1 || problems[0].text.find("nested deeper") == std::string::npos))
        std::abort();
    // The token, as a value or standing as a key where it does not belong, is never reported.
    std::vector<std::string> tokens;
    if (!s.attributionAppToken.empty()) tokens.push_back(s.attributionAppToken);
    // The check's own reading keeps to the bound the reader keeps to.
    if (!engine::jsonNestingProblem(text).empty()) return 0;
    const engine::Json doc = engine::Json::parse(text, nullptr, false);
    // Keys shaped like a token, but for the ad format "interstitial", which is a name of the file.
    auto keysOf = [&](const engine::Json& obj) {
        if (!obj.is_object()) return;
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (engine::isValidAppToken(it.key()) && it.key() != "interstitial") tokens.push_back(it.key());
    };
    keysOf(doc);
    if (doc.is_object() && doc.contains("ad_units")) keysOf(doc["ad_units"]);
    for (const std::string& t : tokens)
        for (const auto& p : problems)
            if (p.text.find(t) != std::string::npos)
                std::fprintf(stderr, "token %s in: %s\n", t.c_str(), p.text.c_str()), std::abort();
    if (!s.attributionAppToken.empty() && !engine::isValidAppToken(s.attributionAppToken)) std::abort();
    return 0;
}
