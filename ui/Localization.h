#pragma once
// The texts that follow the player's language, by key, from the built-in table "Localization"
// (content/resources/Localization.csv): UTF-8, one row a line; the header's first cell is
// ignored and every further one is a language code ("en-us", "zh-cn", compared in lower case);
// each further row is a key (compared exactly) and one cell per language, in the header's order.
// Cells are split at commas outside double quotes; a cell wrapped in double quotes loses them,
// and a doubled double quote inside reads as one. "{0}", "{1}"... in a text are filled by Format.
//
// The language is the saved choice ("Localization.language"), else the device's; a language the
// table lacks gives way to the first one sharing its part before "-", else to "zh-cn", with an
// error, and the replacement is saved. A key the table lacks shows "[invalid key: KEY]". A
// damaged table is reported row by row and never stops the game: a row short of cells shows its
// key in the languages it lacks, and a table that cannot be read at all shows every key as
// itself.
//
// To give a label a key: a row in the table, and a LocalizedText with that key on the label's
// object in its template. Static, the run's state; main thread only.
#include <string>
#include <string_view>
#include <vector>

class LocalizedText;

class Localization {
public:
    /// The last fallback language; the table must have its column.
    static constexpr std::string_view kFallback = "zh-cn";
    static constexpr std::string_view kTable = "Localization";

    /// The current language code, lower case ("" before Init).
    static const std::string& CurrentLanguage();
    /// The table's language codes in header order (loads the table).
    static const std::vector<std::string>& Languages();
    /// Loads the built-in table and sets the saved or device language; the first lookup runs it.
    static void Init();
    /// The text of `key` in the current language (valid until the table or language changes).
    static const std::string& GetString(std::string_view key);
    /// GetString with "{0}", "{1}"... replaced by `args`.
    static std::string Format(std::string_view key, const std::vector<std::string>& args);
    /// `text` with "{0}", "{1}"... replaced by `args`.
    static std::string Fill(std::string text, const std::vector<std::string>& args);
    /// Switches the language (lower-cased; the same one changes nothing), saves it and
    /// rewrites every registered label.
    static void ChangeLanguage(std::string_view lang);
    /// Registers or unregisters a label to rewrite on a change; twice or unknown does nothing.
    static void AddText(LocalizedText* text);
    static void RemoveText(LocalizedText* text);

    // --- the table's rules, for tests and tools ---
    /// The cells of one line: split at every comma followed by an even number of double quotes
    /// up to the end of the line (commas outside quotes).
    static std::vector<std::string_view> SplitLine(std::string_view line);
    /// A cell's text: a wrapping pair of double quotes removed, then "" read as ".
    static std::string CellValue(std::string_view cell);
    /// Replaces the table with one read from `text` (what Init does with the built-in one);
    /// problems are logged naming `name` and the row. The language stays as it was.
    static void LoadTable(std::string_view text, std::string_view name = kTable);
    /// The built-in table is read again on the next lookup (tests).
    static void Unload();
    /// Stands for another device's interface language when Init reads it (tests). Empty: the
    /// locale's (LC_ALL, LC_MESSAGES, LANG).
    static void SetDeviceLanguage(std::string code);
};
