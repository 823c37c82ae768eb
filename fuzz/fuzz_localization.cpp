// The localization table: a CSV text of keys and one column of phrases a language.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/resources/TextCheck.h"
#include "ui/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    LocalizationTable t = ParseLocalizationTable(text, "Localization", problems);
    if (t.usable != !t.languages.empty()) std::abort();
    for (const std::string& lang : t.languages) {
        for (char c : lang)
            if (c >= 'A' && c <= 'Z') std::abort();  // codes compare in lower case
        if (!t.phrases.count(lang)) std::abort();
    }
    // What reaches a label is text: every key and phrase kept is UTF-8.
    for (const auto& [lang, phrases] : t.phrases)
        for (const auto& [key, phrase] : phrases)
            if (key.empty() || !engine::isValidUtf8(key) || !engine::isValidUtf8(phrase)) std::abort();
    return 0;
}
