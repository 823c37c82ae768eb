/*
 * Reads and edits the preference store from the command line. The arguments are first split into a
 * data folder and plain words, then the command and its operands are checked, and only then is the
 * store opened, read-only or under the folder's lock. The key table links the steps: a key's type
 * picks the parser for its text, the setter that stores it and what get shows. Answers go to out,
 * errors and warnings to err.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "app/CommandLine.h"
#include "core/LevelRules.h"
#include "engine/math/FloatText.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "match/PrefKeys.h"

namespace {

// A fourth result, kExitFolderInUse, is the one a game run also ends with when another process
// holds the folder.
constexpr int kOk = 0;
constexpr int kStoreError = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage = "usage: snakehide prefs [--data-dir DIR] list | get KEY | set KEY VALUE | delete-all\n";

int usage(std::ostream& err) {
    err << kUsage;
    return kUsageError;
}

// The whole text must be the number: "12x" stops at the x and is refused, and so are an empty
// text, a leading space or plus sign, and a value too large for an int. "-5" passes.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps the same whole-text rule as parseInt, and also refuses infinities and NaN.
std::optional<float> parseFloat(std::string_view text) {
    float value = 0.0f;
    const char* end = engine::readFloat(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

const char* typeName(engine::PrefType type) {
    switch (type) {
        case engine::PrefType::Int: return "an int";
        case engine::PrefType::Float: return "a float";
        case engine::PrefType::Text: return "a text";
    }
    return "?";
}

// The value the game reads for `key`: the stored one when it has the table's type, else the
// table's default.
std::string shownValue(const engine::PrefStore& store, std::string_view key, const PrefKeyInfo& info) {
    // An entry stored with another type counts as absent here, although list prints it as it
    // stands.
    const engine::PrefStore::Entry* e = store.find(key);
    if (e && e->type == info.type) return e->text();
    return info.DefaultText();
}

}  // namespace

int RunPrefsCommand(const LevelRules& rules, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    std::optional<std::string> dataDir;
    // These are views into args, which outlives the call, so no text is copied.
    std::vector<std::string_view> words;
    for (size_t a = 0; a < args.size(); ++a) {
        std::string_view arg = args[a];
        // Help answers as soon as it is reached, whatever came before it. Right after --data-dir
        // it is taken as the folder's name instead.
        if (arg == "--help" || arg == "-h") {
            out << "Shows and changes the saved progress. list and get only read (also beside a running game);\n"
                   "set and delete-all are refused while a game uses the folder (exit "
                << kExitFolderInUse << ").\n"
                << kUsage;
            return kOk;
        }
        if (arg == "--data-dir") {
            if (a + 1 >= args.size()) return usage(err);
            // Steps over the folder so that it is not read again as a word. When the option is
            // repeated, the last one wins.
            dataDir = args[++a];
        } else if (arg.starts_with("--data-dir=")) {
            dataDir = std::string(arg.substr(std::string_view("--data-dir=").size()));
        } else {
            // An unknown option lands here too and is then judged as a command or an operand.
            words.push_back(arg);
        }
    }
    // An empty folder would be the working folder for the game and the default one here.
    if (dataDir && dataDir->empty()) {
        err << "prefs: --data-dir expects a path, got ''\n";
        return kUsageError;
    }
    if (words.empty()) return usage(err);
    std::string_view command = words[0];
    // The words are not empty here, so the subtraction cannot wrap around.
    size_t operands = words.size() - 1;
    // The exact operand counts are what let the code below index words[1] for get, and words[1]
    // and words[2] for set.
    bool known = (command == "list" && operands == 0) || (command == "get" && operands == 1) ||
                 (command == "set" && operands == 2) || (command == "delete-all" && operands == 0);
    if (!known) return usage(err);
    // The default folder and the store's path come from the same functions a game run uses, so
    // both reach the same file.
    const std::string folder = dataDir.value_or(engine::DefaultDataDir(kDataFolderName));
    std::string path = engine::prefStorePath(folder);

    // A value is checked before the store is opened, so a bad one leaves no trace at all.
    const PrefKeyInfo* info = nullptr;
    std::optional<int> intValue;
    std::optional<float> floatValue;
    if (command == "get" || command == "set") {
        info = FindPrefKey(words[1]);
        // An unknown key ends set at once, since there is no type to store it as. For get, info
        // stays null and the store itself is asked later.
        if (!info && command == "set") {
            err << "prefs: unknown key \"" << words[1] << "\"\n";
            return kUsageError;
        }
    }
    if (command == "set") {
        std::string_view text = words[2];
        bool ok = true;
        // The parsed number is kept for the setter further down. A text key skips both checks, so
        // it takes any value, even an empty one.
        if (info->type == engine::PrefType::Int) ok = (intValue = parseInt(text)).has_value();
        if (info->type == engine::PrefType::Float) ok = (floatValue = parseFloat(text)).has_value();
        if (!ok) {
            err << "prefs: \"" << words[1] << "\" holds " << typeName(info->type) << "; \"" << text
                << "\" is not one\n";
            return kUsageError;
        }
    }

    // Looking writes, locks and creates nothing, and reads what a running game has saved; a
    // change waits for no game: one that runs holds the folder, and the change is refused.
    bool readOnly = command == "list" || command == "get";
    engine::PrefStore store;
    std::unique_ptr<engine::DataFolderLock> lock;
    if (readOnly) {
        if (!store.openReadOnly(path)) {
            err << "prefs: " << store.lastError() << "\n";
            return kStoreError;
        }
    } else {
        lock = engine::MakeDataFolderLock();
        std::string why;
        // Only Held goes on to the writing open below. A game run plays on without saving when the
        // lock is unavailable, but a change that cannot be kept is an error here.
        switch (lock->acquire(folder, why)) {
            case engine::DataFolderLock::Status::Held: break;
            case engine::DataFolderLock::Status::Busy:
                err << "prefs: data folder " << folder << " cannot be changed: " << why << "; nothing was changed\n";
                return kExitFolderInUse;
            case engine::DataFolderLock::Status::Unavailable:
                err << "prefs: preference store " << path << " cannot be written: " << why << "\n";
                return kStoreError;
        }
        if (!store.open(path)) {
            err << "prefs: " << store.lastError() << "\n";
            return kStoreError;
        }
    }

    if (command == "list") {
        // Lists what is stored and no defaults, so an empty store prints nothing.
        for (const auto& e : store.entries()) out << e.key << '=' << e.text() << '\n';
        return kOk;
    }
    if (command == "get") {
        std::string_view key = words[1];
        // A known key that was never stored prints its default and still succeeds.
        if (info) {
            out << shownValue(store, key, *info) << '\n';
        } else if (const auto* e = store.find(key)) {
            out << e->text() << '\n';  // not a key of the game, but it is there: show it
        } else {
            err << "prefs: unknown key \"" << key << "\"\n";
            return kUsageError;
        }
        return kOk;
    }
    if (command == "delete-all") {
        // One statement, one commit: the file is emptied whole or not at all.
        if (!store.deleteAll()) {
            err << "prefs: " << store.lastError() << "\n";
            return kStoreError;
        }
        return kOk;
    }

    // Only set gets this far, and its key was found in the table, so info is not null.
    std::string_view key = words[1];
    bool saved = false;
    // The same type chose the parser above, so the optional read in each case holds a value.
    switch (info->type) {
        case engine::PrefType::Int: saved = store.setInt(key, *intValue); break;
        case engine::PrefType::Float: saved = store.setFloat(key, *floatValue); break;
        case engine::PrefType::Text: saved = store.setString(key, words[2]); break;
    }
    if (!saved) {
        err << "prefs: " << store.lastError() << "\n";
        return kStoreError;
    }
    // Stored as asked (a tester may want exactly that), but said: the game plays level 1 for it.
    if (key == PrefKeys::Level && !rules.IsPlayable(*intValue))
        err << "prefs: warning: level " << *intValue << " is no level the game plays; it will play level 1\n";
    // The warning leaves the result at success, because the value was written.
    return kOk;
}
