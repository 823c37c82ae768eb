#include "ui/Localization.h"

#include <algorithm>
#include <map>

#include "core/RunState.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "match/PrefKeys.h"
#include "ui/LocalizedText.h"

namespace {

using Phrases = std::map<std::string, std::string, std::less<>>;

struct LocalizationRun {
    bool loaded = false;
    /// The table can be used: it has at least one language.
    bool usable = false;
    std::vector<std::string> languages;
    std::map<std::string, Phrases, std::less<>> phrases;
    std::string language;
    std::vector<engine::Ref<LocalizedText>> texts;
    std::string scratch;  ///< the text of a key the table lacks
    std::string device;   ///< stands for the device's language when not empty
};
LocalizationRun& Run() { return RunState::get<LocalizationRun>(); }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view BeforeDash(std::string_view code) { return code.substr(0, code.find('-')); }

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::string RowName(size_t row, std::string_view key) {
    return "row " + std::to_string(row + 1) + (key.empty() ? "" : " (\"" + std::string(key) + "\")");
}

}  // namespace

std::vector<std::string_view> Localization::SplitLine(std::string_view line) {
    // A comma splits when the quotes after it, to the end of the line, are even in number:
    // counted from the end, so each comma is judged in one pass.
    std::vector<size_t> cuts;
    size_t quotesAfter = 0;
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"')
            ++quotesAfter;
        else if (line[i] == ',' && quotesAfter % 2 == 0)
            cuts.push_back(i);
    }
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (size_t k = cuts.size(); k-- > 0;) {
        cells.push_back(line.substr(start, cuts[k] - start));
        start = cuts[k] + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string Localization::CellValue(std::string_view cell) {
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        out += cell[i];
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
    return out;
}

void Localization::LoadTable(std::string_view text, std::string_view name) {
    auto& run = Run();
    run.loaded = true;
    run.usable = false;
    run.languages.clear();
    run.phrases.clear();
    const std::string where = "localization table " + std::string(name) + ": ";
    std::vector<std::string_view> lines = Lines(text);
    // The header: the first cell names the key column; the rest are languages.
    std::vector<std::string_view> header = lines.empty() ? std::vector<std::string_view>{} : SplitLine(lines[0]);
    std::vector<int> column;  // header cell -> language index, -1 for a column left out
    for (size_t i = 1; i < header.size(); ++i) {
        std::string code = Lower(CellValue(header[i]));
        if (code.empty() || std::find(run.languages.begin(), run.languages.end(), code) != run.languages.end()) {
            engine::log::error(where + "header cell " + std::to_string(i + 1) +
                               (code.empty() ? " names no language" : " repeats the language " + code) +
                               "; its column is left out");
            column.push_back(-1);
            continue;
        }
        column.push_back(static_cast<int>(run.languages.size()));
        run.languages.push_back(code);
        run.phrases[code];
    }
    if (run.languages.empty()) {
        engine::log::error(where + "the header names no language; every label shows its key");
        return;
    }
    run.usable = true;
    std::map<std::string, size_t, std::less<>> seen;  // key -> row
    for (size_t r = 1; r < lines.size(); ++r) {
        if (lines[r].empty()) continue;
        std::vector<std::string_view> cells = SplitLine(lines[r]);
        std::string key = CellValue(cells[0]);
        if (key.empty()) {
            engine::log::error(where + RowName(r, "") + " has no key; it is left out");
            continue;
        }
        if (auto it = seen.find(key); it != seen.end()) {
            engine::log::error(where + RowName(r, key) + " repeats the key of row " + std::to_string(it->second + 1) +
                               "; the first is kept");
            continue;
        }
        seen.emplace(key, r);
        if (cells.size() != header.size())
            engine::log::error(where + RowName(r, key) + " has " + std::to_string(cells.size()) +
                               " cells, the header " + std::to_string(header.size()) +
                               (cells.size() < header.size() ? "; the languages it lacks show the key"
                                                             : "; the cells past the header are left out"));
        for (size_t i = 1; i < header.size(); ++i) {
            if (column[i - 1] < 0) continue;
            Phrases& p = run.phrases[run.languages[static_cast<size_t>(column[i - 1])]];
            p.emplace(key, i < cells.size() ? CellValue(cells[i]) : key);
        }
    }
}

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

std::string& Localization::DeviceLanguage() { return Run().device; }

const std::string& Localization::CurrentLanguage() { return Run().language; }

const std::vector<std::string>& Localization::Languages() {
    if (!Run().loaded) Init();
    return Run().languages;
}

const std::string& Localization::GetString(std::string_view key) {
    auto& run = Run();
    if (!run.loaded) Init();
    if (!run.usable) {
        run.scratch.assign(key);
        return run.scratch;
    }
    auto lang = run.phrases.find(run.language);
    if (lang == run.phrases.end()) {
        // A related language (en-us finds en-gb or en), else the fallback, else the first.
        std::string replacement;
        for (const std::string& code : run.languages)
            if (BeforeDash(code) == BeforeDash(run.language)) {
                replacement = code;
                break;
            }
        if (replacement.empty())
            replacement = run.phrases.count(kFallback) ? std::string(kFallback) : run.languages.front();
        engine::log::error("不存在语言" + run.language + "，自动替换为" + replacement);
        ChangeLanguage(replacement);
        lang = run.phrases.find(run.language);
    }
    auto text = lang->second.find(key);
    if (text == lang->second.end()) {
        run.scratch = "[invalid key: " + std::string(key) + "]";
        return run.scratch;
    }
    return text->second;
}

std::string Localization::Fill(std::string text, const std::vector<std::string>& args) {
    for (size_t n = 0; n < args.size(); ++n) {
        const std::string mark = "{" + std::to_string(n) + "}";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[n].size()))
            text.replace(at, mark.size(), args[n]);
    }
    return text;
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) {
    return Fill(GetString(key), args);
}

void Localization::ChangeLanguage(std::string_view lang) {
    auto& run = Run();
    std::string code = Lower(lang);
    if (code == run.language) return;
    run.language = code;
    engine::prefs().setString(PrefKeys::LocalizationLanguage, code);
    // Labels may register or leave while they are rewritten: walk a copy.
    std::vector<engine::Ref<LocalizedText>> texts = run.texts;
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
    auto* run = RunState::find<LocalizationRun>();
    if (!run) return;
    std::erase_if(run->texts, [text](const engine::Ref<LocalizedText>& r) { return !r.get() || r.get() == text; });
}
