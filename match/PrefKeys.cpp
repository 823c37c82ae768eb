/*
 * Builds one static table of preference keys and answers lookups from it, by exact name or by
 * prefix plus digits. The language default comes from the environment through
 * CultureNameFromLocale and is worked out once per run, so later changes to the variables have no
 * effect. Returned pointers and spans refer to the static table and stay valid for the run.
 */
#include "match/PrefKeys.h"

#include <array>
#include <cstdlib>

namespace {

using engine::PrefType;

constexpr std::string_view kFallbackCulture = "en-US";

// Plain ASCII ranges, independent of the C locale; bytes outside ASCII are simply neither letters
// nor digits.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True for an empty string, so callers that need at least one character check the length
// themselves.
bool allOf(std::string_view s, bool (*pred)(char)) {
    for (char c : s) {
        if (!pred(c)) return false;
    }
    return true;
}

// Returns a reference to a static string because the table keeps only a string_view of it; a
// temporary would leave that view dangling.
const std::string& deviceCulture() {
    static const std::string culture = [] {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // The first non-empty variable decides, even if its value is unusable: LC_ALL=C gives
            // "en-US" without looking at LANG.
            if (value && value[0]) return CultureNameFromLocale(value);
        }
        return std::string(kFallbackCulture);
    }();
    return culture;
}

PrefKeyInfo intKey(std::string_view key, int def, bool takesSkinId = false) {
    PrefKeyInfo info;
    info.key = key;
    info.type = PrefType::Int;
    info.defaultInt = def;
    info.takesSkinId = takesSkinId;
    return info;
}

PrefKeyInfo floatKey(std::string_view key, float def) {
    PrefKeyInfo info;
    info.key = key;
    info.type = PrefType::Float;
    info.defaultFloat = def;
    return info;
}

PrefKeyInfo textKey(std::string_view key, std::string_view def) {
    PrefKeyInfo info;
    info.key = key;
    info.type = PrefType::Text;
    info.defaultText = def;
    return info;
}

const std::array<PrefKeyInfo, 18>& table() {
    // Built on first use because the language default comes from the environment.
    static const std::array<PrefKeyInfo, 18> keys = {
        intKey(PrefKeys::Coin, 0),
        intKey(PrefKeys::Level, 1),
        intKey(PrefKeys::RandomLevel, 1),
        floatKey(PrefKeys::SkinProgress, 0.0f),
        intKey(PrefKeys::ChildSkin, 0, true),
        intKey(PrefKeys::SnackSkin, 0, true),
        intKey(PrefKeys::ChoseChildSkinId, 0),
        intKey(PrefKeys::ChoseSnackSkinId, 0),
        intKey(PrefKeys::AdSkinId, 1),
        intKey(PrefKeys::ABGroup, -1),
        intKey(PrefKeys::Ads, 1),
        intKey(PrefKeys::ShowDebug, 0),
        intKey(PrefKeys::CanShake, 1),
        intKey(PrefKeys::IsDebug, -1),
        floatKey(PrefKeys::MusicVolume, 1.0f),
        floatKey(PrefKeys::SoundVolume, 1.0f),
        textKey(PrefKeys::LocalizationLanguage, deviceCulture()),
        intKey(PrefKeys::FlipHintSeen, 0),
    };
    return keys;
}

}  // namespace

std::string PrefKeyInfo::DefaultText() const {
    engine::PrefStore::Entry e;
    e.type = type;
    e.i = defaultInt;
    e.f = defaultFloat;
    e.s = defaultText;
    return e.text();
}

const PrefKeyInfo* FindPrefKey(std::string_view key) {
    for (const PrefKeyInfo& info : table()) {
        // Plain keys must match whole. A family key needs something after its prefix, so
        // "ChildSkin" alone and "ChildSkinX" find nothing, while "ChildSkin12" leaves "12" and
        // matches.
        if (!info.takesSkinId) {
            if (key == info.key) return &info;
        } else if (key.size() > info.key.size() && key.starts_with(info.key) &&
                   allOf(key.substr(info.key.size()), isDigit)) {
            return &info;
        }
    }
    return nullptr;
}

std::span<const PrefKeyInfo> AllPrefKeys() { return table(); }

std::string InterfaceCultureName() { return deviceCulture(); }

std::string CultureNameFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // For "de_AT.UTF-8" the name is "de_AT", the language "de" and the territory "AT". Without an
    // underscore the language is the whole name and the territory stays empty.
    std::string_view language = name.substr(0, name.find('_'));
    std::string_view territory;
    if (language.size() < name.size()) territory = name.substr(language.size() + 1);

    bool languageOk = (language.size() == 2 || language.size() == 3) && allOf(language, isAlpha);
    if (!languageOk) return std::string(kFallbackCulture);
    std::string culture;
    for (char c : language) culture += lower(c);
    // A territory is two letters or three digits, so "es_419" gives "es-419". Any other form is
    // dropped and the language kept: "de_X" gives "de".
    bool territoryOk =
        (territory.size() == 2 && allOf(territory, isAlpha)) || (territory.size() == 3 && allOf(territory, isDigit));
    if (territoryOk) {
        culture += '-';
        for (char c : territory) culture += upper(c);
    }
    return culture;
}
