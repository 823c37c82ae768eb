// The texts by language: the table's cell rules, the language chosen and its fallbacks, damaged
// tables, the labels rewritten on a change, and the built-in table against every key the
// templates use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/log/EventLog.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"
#include "ui/Localization.h"
#include "ui/LocalizedText.h"

namespace {

// A line of the table and the cells it must give. The name becomes part of the test's name, so it
// holds letters only.
struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> cells;  ///< after CellValue
};

class CsvLine : public ::testing::TestWithParam<SplitCase> {};

// Reading takes two steps: SplitLine cuts the line into raw cells with their quotes, and CellValue
// turns each into its text.
TEST_P(CsvLine, SplitsAtCommasOutsideQuotesAndReadsEachCell) {
    std::vector<std::string> got;
    for (std::string_view c : Localization::SplitLine(GetParam().line)) got.push_back(Localization::CellValue(c));
    EXPECT_EQ(got, GetParam().cells);
}

// In the quotedComma line, the first comma has two quotes after it and splits, the one in "No,
// thanks" has one and does not, and the last has none and splits. CellValue then drops the
// enclosing quotes and makes each doubled quote a single one. In loneQuote the first comma has one
// quote after it, so it stays in the cell.
INSTANTIATE_TEST_SUITE_P(
    Rules, CsvLine,
    ::testing::Values(SplitCase{"plain", "Play,Play,开始", {"Play", "Play", "开始"}},
                      SplitCase{"quotedComma", "NoThanks,\"No, thanks\",不用了", {"NoThanks", "No, thanks", "不用了"}},
                      SplitCase{"doubledQuote", "Say,\"He said \"\"hi\"\"\",x", {"Say", "He said \"hi\"", "x"}},
                      SplitCase{"quotesInside", "Q,a\"\"b,c", {"Q", "a\"b", "c"}},
                      SplitCase{"emptyCells", "Key,,", {"Key", "", ""}},
                      SplitCase{"emptyQuoted", "Key,\"\",z", {"Key", "", "z"}},
                      // An odd quote: a comma splits only with an even number of quotes after it, so the
                      // commas before the quote do not.
                      SplitCase{"loneQuote", "Key,\",x", {"Key,\"", "x"}},
                      SplitCase{"oneQuoteCell", "Key,\"", {"Key,\""}}, SplitCase{"noComma", "Key", {"Key"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the log in memory for the length of each test, so that Errors() can read what the table's
// loading reported.
class LocalizationTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::EventLog::get().keepInMemory(true);
    }
    void TearDown() override {
        engine::EventLog::get().keepInMemory(false);
        GameFixture::TearDown();
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == "log" && r["level"] == "error") out.push_back(r["text"].get<std::string>());
        return out;
    }
    /// A label with a LocalizedText of `key`, in the scene.
    static engine::Text* Label(const std::string& key, bool active = true) {
        auto& scenes = engine::SceneManager::get();
        engine::GameObject* o = scenes.createObject("Label " + key);
        // The object is switched off while it is built, so LocalizedText does not come on before
        // its key is set. Switching it on last makes its first lookup use the right key; with
        // `active` false it has never been on.
        o->setActive(false);
        auto* text = o->addComponent<engine::Text>();
        o->addComponent<LocalizedText>()->key = key;
        o->setActive(active);
        return text;
    }
};

// Tables of the test's own, read by the first lookup from a resources folder of its own.
class LocalizationFiles : public LocalizationTest {
protected:
    // Only the root is moved here. The table is read by the first lookup, so a test must call
    // Table() before it asks for any text.
    void SetUp() override {
        LocalizationTest::SetUp();
        m_root = m_dir / "res";
        std::filesystem::create_directories(m_root);
        engine::Resources::setRoot(m_root.string());
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a lookup reads it.
    void Table(const char* text) { std::ofstream(m_root / "Localization.csv") << text; }
    std::filesystem::path m_root;
};

// The device's and the saved language with a table, then what must come of them. `stored` is both
// the current language and the saved preference afterwards, in lower case.
struct LanguageCase {
    const char* name;
    const char* device;
    const char* saved;  ///< "" for none
    const char* table;
    const char* shown;  ///< the text of "Play"
    const char* stored;
    bool error;
};

class LanguageChoice : public LocalizationFiles, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, SavedThenDeviceThenARelatedOneThenTheFallback) {
    const LanguageCase& c = GetParam();
    Table(c.table);
    // With nothing saved the preference is left unset, not set to an empty string.
    if (*c.saved) engine::prefs().setString("Localization.language", c.saved);
    Localization::SetDeviceLanguage(c.device);
    // This lookup loads the table and settles the language, so it has to come before the checks of
    // the current and the stored one.
    EXPECT_EQ(Localization::GetString("Play"), c.shown);
    EXPECT_EQ(Localization::CurrentLanguage(), c.stored);
    EXPECT_EQ(engine::prefs().getString("Localization.language", ""), c.stored);
    auto errors = Errors();
    EXPECT_EQ(!errors.empty(), c.error);
    if (c.error) {
        EXPECT_NE(errors[0].find("不存在语言"), std::string::npos) << errors[0];
    }
}

// An exact column is taken without a complaint, whatever its case. Otherwise an error is logged
// and a column of the same language is taken, the first in the header: zh-TW gets zh-hk, which
// stands before zh-cn. fr-FR has no relative and gets zh-cn, although en-us comes first.
INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageChoice,
    ::testing::Values(
        LanguageCase{"enUSWithEnColumn", "en-US", "", "Key,zh-cn,en\nPlay,开始,Play\n", "Play", "en", true},
        LanguageCase{"exactColumn", "en-US", "", "Key,en-us,zh-cn\nPlay,Play,开始\n", "Play", "en-us", false},
        LanguageCase{"unrelatedFallsBackToChinese", "fr-FR", "", "Key,en-us,zh-cn\nPlay,Play,开始\n", "开始", "zh-cn",
                     true},
        LanguageCase{"relatedInHeaderOrder", "zh-TW", "", "Key,en-us,zh-hk,zh-cn\nPlay,Play,開始,开始\n", "開始",
                     "zh-hk", true},
        LanguageCase{"savedWinsOverDevice", "en-US", "zh-CN", "Key,en-us,zh-cn\nPlay,Play,开始\n", "开始", "zh-cn",
                     false},
        LanguageCase{"headerInCapitals", "zh-CN", "", "Key,EN-US,ZH-CN\nPlay,Play,开始\n", "开始", "zh-cn", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationFiles, AKeyTheTableLacksShowsAsInvalid) {
    Table("Key,en-us,zh-cn\nPlay,Play,开始\n");
    Localization::SetDeviceLanguage("en-US");
    EXPECT_EQ(Localization::GetString("Nope"), "[invalid key: Nope]");
    // An argument without a placeholder in the text is ignored.
    EXPECT_EQ(Localization::Format("Play", {"x"}), "Play");
}

// A damaged table, a key to look up in it, and what must be shown and reported.
struct DamageCase {
    const char* name;
    const char* table;
    const char* key;
    const char* shown;      ///< in en-us
    const char* complaint;  ///< a part of the one error
};

class DamagedTable : public LocalizationFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTable, IsReportedNamingTheRowAndTheGameGoesOn) {
    const DamageCase& c = GetParam();
    Table(c.table);
    Localization::SetDeviceLanguage("en-US");
    EXPECT_EQ(Localization::GetString(c.key), c.shown);
    auto errors = Errors();
    // The message is built only when the count is wrong, so there are either no errors or at least
    // two, and the second is the unexpected one.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1]);
    EXPECT_NE(errors[0].find(c.complaint), std::string::npos) << errors[0];
    // Asked again: no second report.
    Localization::GetString(c.key);
    EXPECT_EQ(Errors().size(), 1u);
}

// Rows are counted with the header as row 1, so the third line is row 3. A short row shows its
// key, an extra cell is dropped, and of two rows with the same key the first wins: "Play", not
// "Go". Without any language each key shows as itself.
INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedTable,
    ::testing::Values(DamageCase{"shortRow", "Key,zh-cn,en-us\nPlay,开始,Play\nBack,返回\n", "Back", "Back",
                                 "row 3 (\"Back\") has 2 cells"},
                      DamageCase{"longRow", "Key,en-us,zh-cn\nPlay,Play,开始,extra\n", "Play", "Play",
                                 "row 2 (\"Play\") has 4 cells"},
                      DamageCase{"repeatedKey", "Key,en-us,zh-cn\nPlay,Play,开始\nBack,Back,返回\nPlay,Go,走\n", "Play",
                                 "Play", "row 4 (\"Play\") repeats the key of row 2"},
                      DamageCase{"rowWithoutKey", "Key,en-us,zh-cn\n,Play,开始\nBack,Back,返回\n", "Back", "Back",
                                 "row 2 has no key"},
                      DamageCase{"noLanguages", "Key\nPlay\n", "Play", "Play", "names no language"},
                      DamageCase{"empty", "", "Play", "Play", "names no language"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no table at all a key shows as itself, not in the "[invalid key: ...]" form used when a
// readable table lacks it. The second lookup must not report again.
TEST_F(LocalizationFiles, AMissingTableShowsEveryKeyAsItselfAfterOneError) {
    Localization::SetDeviceLanguage("en-US");
    EXPECT_EQ(Localization::GetString("Play"), "Play");
    EXPECT_EQ(Localization::GetString("Back"), "Back");
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing"), std::string::npos);
}

TEST_F(LocalizationFiles, WindowsLineEndsAndAByteOrderMarkReadAsPlainLines) {
    Table("\xEF\xBB\xBFKey,en-us,zh-cn\r\nPlay,Play,开始\r\n");
    // Chinese is the last column, the one a carriage return left on the line would spoil, in the
    // header as well as in the text.
    Localization::SetDeviceLanguage("zh-CN");
    EXPECT_EQ(Localization::GetString("Play"), "开始");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LocalizationFiles, AChangeRewritesEveryEnabledLabelAtOnceAndALaterOneShowsTheNewLanguage) {
    Table("Key,en-us,zh-cn\nPlay,Play,开始\nBack,Back,返回\nShare,\"{0}% done\",完成{0}%\n");
    Localization::SetDeviceLanguage("en-US");
    engine::Text* play = Label("Play");
    engine::Text* back = Label("Back");
    engine::Text* hidden = Label("Back", false);
    engine::Text* share = Label("Share");
    // New arguments rewrite a label that is already showing, with no language change needed.
    share->gameObject().getComponent<LocalizedText>()->SetArgs({"40"});
    EXPECT_EQ(play->text(), "Play");
    EXPECT_EQ(share->text(), "40% done");
    Localization::ChangeLanguage("ZH-CN");
    EXPECT_EQ(play->text(), "开始");
    EXPECT_EQ(back->text(), "返回");
    EXPECT_EQ(share->text(), "完成40%");
    // Never enabled so far, so nothing has been written to it; it catches up when it is switched
    // on.
    EXPECT_EQ(hidden->text(), "");
    hidden->gameObject().setActive(true);
    EXPECT_EQ(hidden->text(), "返回");
    EXPECT_EQ(engine::prefs().getString("Localization.language", ""), "zh-cn");
    // A label switched off is left alone, and follows again once back on.
    play->gameObject().setActive(false);
    // The preference is changed while the label is off, so its old text shows that only enabled
    // labels are rewritten.
    Localization::ChangeLanguage("en-us");
    EXPECT_EQ(play->text(), "开始");
    play->gameObject().setActive(true);
    EXPECT_EQ(play->text(), "Play");
}

TEST_F(LocalizationTest, TheBuiltInTableHasEveryKeyTheTemplatesUseInEveryLanguage) {
    Localization::SetDeviceLanguage("en-US");
    const auto& languages = Localization::Languages();
    ASSERT_NE(std::find(languages.begin(), languages.end(), "zh-cn"), languages.end());
    ASSERT_NE(std::find(languages.begin(), languages.end(), "en-us"), languages.end());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
    // These keys are not found in any template, so the search below would miss them.
    std::set<std::string> keys{"LanguageName", "Hammer", "Pepper"};  // set by code
    // A std::function because the search calls itself, which a plain lambda cannot do by name. It
    // goes on into a LocalizedText's own values too, so nested objects are reached at any depth.
    std::function<void(const engine::Json&)> collect = [&](const engine::Json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "LocalizedText" && j.contains("fields"))
                keys.insert(j["fields"].value("key", ""));
            for (const auto& [k, v] : j.items()) collect(v);
        } else if (j.is_array()) {
            for (const auto& v : j) collect(v);
        }
    };
    for (const auto& e : std::filesystem::recursive_directory_iterator(SH_SOURCE_DIR "/content/resources"))
        if (e.path().extension() == ".json") collect(engine::Json::parse(std::ifstream(e.path())));
    // Guards against passing for nothing: if the search found no templates, the loops below would
    // check next to nothing.
    ASSERT_GT(keys.size(), 20u);
    for (const std::string& lang : languages) {
        Localization::ChangeLanguage(lang);
        for (const std::string& key : keys) {
            const std::string& text = Localization::GetString(key);
            // Non-fatal checks, so one run lists every gap in every language.
            EXPECT_FALSE(text.empty()) << key << " in " << lang;
            EXPECT_EQ(text.find("[invalid key"), std::string::npos) << key << " in " << lang;
        }
    }
}

}  // namespace
