/*
 * Answers text lookups by key from one run-wide state that holds the parsed table, the current
 * language and the registered labels. The first lookup loads the table through Init, which then
 * hands the saved or device language to ChangeLanguage unchecked. GetString is where a language
 * missing from the table is noticed and replaced, again through ChangeLanguage, so that saving the
 * choice and rewriting the labels happen in one place. A label's rewrite can therefore lead back
 * into GetString and ChangeLanguage, and the order of assignments in both matters.
 */
#include "ui/Localization.h"

#include <algorithm>
#include <map>

#include "core/RunState.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "match/PrefKeys.h"
#include "ui/LocalizationTable.h"
#include "ui/LocalizedText.h"

namespace {

using Phrases = TablePhrases;

struct LocalizationRun {
    bool loaded = false;
    /// The table can be used: it has at least one language.
    bool usable = false;
    std::vector<std::string> languages;
    // Language code to its phrases. The transparent comparator lets a string_view key be looked up
    // without building a std::string.
    std::map<std::string, Phrases, std::less<>> phrases;
    std::string language;
    // A destroyed label reads as null here; AddText and RemoveText sweep such entries out.
    std::vector<engine::Ref<LocalizedText>> texts;
    std::string scratch;  ///< the text of a key the table lacks
    std::string device;   ///< stands for the device's language when not empty
};
LocalizationRun& Run() { return RunState::get<LocalizationRun>(); }

// Changes ASCII letters only and leaves other bytes alone, whatever the process locale: "zh-CN"
// gives "zh-cn".
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "en-us" gives "en"; a code without a dash comes back whole, since find then returns npos. The
// view points into the argument.
std::string_view BeforeDash(std::string_view code) { return code.substr(0, code.find('-')); }

}  // namespace

std::vector<std::string_view> Localization::SplitLine(std::string_view line) { return SplitTableLine(line); }

std::string Localization::CellValue(std::string_view cell) { return TableCellValue(cell); }

// Replaces languages and phrases together, so nothing of the previous table remains. Registered
// labels are not rewritten here.
void Localization::LoadTable(std::string_view text, std::string_view name) {
    auto& run = Run();
    run.loaded = true;
    std::vector<std::string> problems;
    LocalizationTable table = ParseLocalizationTable(text, name, problems);
    for (const std::string& p : problems) engine::log::error(p);
    run.usable = table.usable;
    run.languages = std::move(table.languages);
    run.phrases = std::move(table.phrases);
}

// The language, the labels and the device override stay. If the next Init finds the same language,
// ChangeLanguage returns at once and rewrites no label.
void Localization::Unload() {
    auto& run = Run();
    run.loaded = false;
    run.usable = false;
    run.languages.clear();
    run.phrases.clear();
}

void Localization::Init() {
    // 1.-3. The table.
    auto text = engine::Resources::loadText(kTable);
    if (text) {
        LoadTable(*text);
    } else {
        // Marked as loaded even though it failed: otherwise each lookup would run Init again,
        // including those made by labels during the ChangeLanguage below.
        Run().loaded = true;
        engine::log::error("localization table " + std::string(kTable) + " is missing under " +
                           engine::Resources::root() + "; every label shows its key");
    }
    // 4. The saved language, else the device's. Run starts with none, so this saves it.
    std::string saved;
    auto& prefs = engine::prefs();
    if (!prefs.tryGetString(PrefKeys::LocalizationLanguage, saved))
        saved = Run().device.empty() ? InterfaceCultureName() : Run().device;
    ChangeLanguage(saved);
}

// Read by Init alone, and only when no language is saved.
void Localization::SetDeviceLanguage(std::string code) { Run().device = std::move(code); }

const std::string& Localization::CurrentLanguage() { return Run().language; }

const std::vector<std::string>& Localization::Languages() {
    if (!Run().loaded) Init();
    return Run().languages;
}

const std::string& Localization::GetString(std::string_view key) {
    auto& run = Run();
    if (!run.loaded) Init();
    // Without a language there is no column to fall back to. Past this point the language list is
    // not empty, which front() below relies on.
    if (!run.usable) {
        run.scratch.assign(key);
        return run.scratch;
    }
    auto lang = run.phrases.find(run.language);
    if (lang == run.phrases.end()) {
        // A related language (en-us finds en-gb or en), else the fallback, else the first.
        std::string replacement;
        // With columns "zh-cn", "en-gb" and "en-au", the language "en-us" takes "en-gb", the first
        // in header order with the same "en". "fr" matches none and goes on to the fallback.
        for (const std::string& code : run.languages)
            if (BeforeDash(code) == BeforeDash(run.language)) {
                replacement = code;
                break;
            }
        if (replacement.empty())
            replacement = run.phrases.count(kFallback) ? std::string(kFallback) : run.languages.front();
        engine::log::error("不存在语言" + run.language + "，自动替换为" + replacement);
        // Labels rewritten by this call look their texts up in the replacement language. The
        // iterator above still stands at the end, so the search is repeated afterwards.
        ChangeLanguage(replacement);
        lang = run.phrases.find(run.language);
    }
    auto text = lang->second.find(key);
    if (text == lang->second.end()) {
        // The scratch string is shared: the next failed lookup overwrites it, so a caller that
        // needs two results must copy the first.
        run.scratch = "[invalid key: " + std::string(key) + "]";
        return run.scratch;
    }
    return text->second;
}

std::string Localization::Fill(std::string text, const std::vector<std::string>& args) {
    for (size_t n = 0; n < args.size(); ++n) {
        const std::string mark = "{" + std::to_string(n) + "}";
        // The search resumes behind the inserted value, so an argument that itself contains "{0}"
        // cannot make this loop run forever. Marks without an argument stay in the text.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[n].size()))
            text.replace(at, mark.size(), args[n]);
    }
    return text;
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) {
    // Fill takes its text by value, so the table's phrase is copied and not altered.
    return Fill(GetString(key), args);
}

void Localization::ChangeLanguage(std::string_view lang) {
    auto& run = Run();
    std::string code = Lower(lang);
    if (code == run.language) return;
    // Set before the labels are walked, because they read the current language. Should a label's
    // lookup replace the language on the way, that nested call walks all labels itself, and this
    // loop then carries on with the replacement.
    run.language = code;
    engine::prefs().setString(PrefKeys::LocalizationLanguage, code);
    // Labels may register or leave while they are rewritten: walk a copy.
    std::vector<engine::Ref<LocalizedText>> texts = run.texts;
    // The references are checked one by one, as a label may be destroyed by the rewriting of an
    // earlier one.
    for (auto& t : texts)
        if (LocalizedText* label = t.get()) label->ChangeLanguage();
}

void Localization::AddText(LocalizedText* text) {
    if (!text) return;
    auto& texts = Run().texts;
    std::erase_if(texts, [](const engine::Ref<LocalizedText>& r) { return !r.get(); });
    for (auto& r : texts)
        if (r.get() == text) return;
    texts.emplace_back(text);
}

void Localization::RemoveText(LocalizedText* text) {
    // Uses find, not Run(), and leaves when there is no state: then there is no list to remove
    // from.
    auto* run = RunState::find<LocalizationRun>();
    if (!run) return;
    std::erase_if(run->texts, [text](const engine::Ref<LocalizedText>& r) { return !r.get() || r.get() == text; });
}
