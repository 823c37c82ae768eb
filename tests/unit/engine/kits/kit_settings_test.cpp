// The kit settings file and the attribution start: bad input keeps the defaults and says what
// is wrong, and the app token never shows in a report.
#include "engine/kits/KitSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/kits/LocalAttributionKit.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"

namespace {
using engine::KitSettings;
using engine::LogLevel;

// Twelve lower-case letters and digits, the form the parser accepts. The malformed tokens in the
// table each change one thing about it: the case, the length or a symbol.
constexpr const char* kToken = "sh7k2m9q4x1p";

// One row of the table: a file's text and what parse has to make of it. Where a row expects start
// level 2 and interval 30, those are the defaults, kept because the file gave no usable value.
struct ParseCase {
    const char* what;
    std::string text;
    std::string token;  // what is kept
    int startLevel;
    float interval;
    int errors;
    int warnings;
};

class KitSettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KitSettingsParse, KeepsGoodValuesAndReportsTheRestWithoutTheToken) {
    const ParseCase& c = GetParam();
    std::vector<KitSettings::Problem> problems;
    // parse returns settings whatever the text holds and adds its complaints to the list. The file
    // name is only a label here; no file is opened.
    KitSettings s = KitSettings::parse(c.text, "KitSettings.json", problems);
    EXPECT_EQ(s.attributionAppToken, c.token) << c.what;
    EXPECT_EQ(s.interstitialStartLevel, c.startLevel) << c.what;
    EXPECT_FLOAT_EQ(s.interstitialInterval, c.interval) << c.what;
    int errors = 0, warnings = 0;
    // Any level other than Error counts as a warning, so no problem escapes the two totals.
    for (const auto& p : problems) {
        (p.level == LogLevel::Error ? errors : warnings)++;
        // rfind starting at 0 can match only at the very beginning, which makes this a "starts
        // with" check.
        EXPECT_EQ(p.text.rfind("KitSettings.json: ", 0), 0u) << "names the file: " << p.text;
        // Whatever the file held where the token belongs, no report repeats it.
        for (const char* secret : {kToken, "SH7K2M9Q4X1P", "sh7k2m9q4x1", "sh7k2m9q4x1p9"})
            EXPECT_EQ(p.text.find(secret), std::string::npos) << c.what << ": " << p.text;
    }
    EXPECT_EQ(errors, c.errors) << c.what;
    EXPECT_EQ(warnings, c.warnings) << c.what;
}

// The level 4 and the interval 12.5 differ from the defaults 2 and 30, so finding them proves that
// they were read from the file.
const std::string kGood = std::string(R"({"attribution_app_token": ")") + kToken +
                          R"(", "interstitial_start_level": 4, "interstitial_interval": 12.5})";

// A malformed token is an error, but a missing one is only a warning. Text that cannot be parsed
// gives a single error and no further warning about the token, as the row with 1e400 shows. An
// interval of 0 is accepted while -1 is not. The token standing as a key gives three warnings: the
// unknown key, the unknown ad unit, and the missing token.
INSTANTIATE_TEST_SUITE_P(
    Table, KitSettingsParse,
    ::testing::Values(ParseCase{"all good", kGood, kToken, 4, 12.5f, 0, 0},
                      ParseCase{"upper case token", R"({"attribution_app_token": "SH7K2M9Q4X1P"})", "", 2, 30, 1, 0},
                      ParseCase{"short token", R"({"attribution_app_token": "sh7k2m9q4x1"})", "", 2, 30, 1, 0},
                      ParseCase{"long token", R"({"attribution_app_token": "sh7k2m9q4x1p9"})", "", 2, 30, 1, 0},
                      ParseCase{"token with a symbol", R"({"attribution_app_token": "sh7k2m9q4x1-"})", "", 2, 30, 1, 0},
                      ParseCase{"token as a number", R"({"attribution_app_token": 123456789012})", "", 2, 30, 1, 0},
                      ParseCase{"no token", R"({"interstitial_interval": 0})", "", 2, 0, 0, 1},
                      // The parser's own message would quote the text around the fault: the token.
                      ParseCase{"broken JSON right after the token",
                                R"({"attribution_app_token": "sh7k2m9q4x1p" "x": 1})", "", 2, 30, 1, 0},
                      ParseCase{"not an object", R"(["sh7k2m9q4x1p"])", "", 2, 30, 1, 0},
                      ParseCase{"bad numbers keep defaults",
                                std::string(R"({"attribution_app_token": ")") + kToken +
                                    R"(", "interstitial_start_level": 2.5, "interstitial_interval": -1})",
                                kToken, 2, 30, 2, 0},
                      ParseCase{"start level beyond int",
                                std::string(R"({"attribution_app_token": ")") + kToken +
                                    R"(", "interstitial_start_level": 99999999999})",
                                kToken, 2, 30, 1, 0},
                      ParseCase{"unknown keys are ignored with a warning",
                                std::string(R"({"attribution_app_token": ")") + kToken +
                                    R"(", "colour": "red", "ad_units": {"video": "x"}})",
                                kToken, 2, 30, 0, 2},
                      ParseCase{"the token standing as a key",
                                R"({"sh7k2m9q4x1p": 1, "ad_units": {"sh7k2m9q4x1p": "x"}})", "", 2, 30, 0, 3},
                      ParseCase{
                          "the token inside another key",
                          std::string(R"({"attribution_app_token": ")") + kToken + R"(", "x)" + kToken + R"(y": 1})",
                          kToken, 2, 30, 0, 1},
                      ParseCase{"a number beyond a double", R"({"interstitial_interval": 1e400})", "", 2, 30, 1, 0},
                      ParseCase{"empty file", "", "", 2, 30, 1, 0}));

TEST(KitSettings, AdUnitsComeFromTheFileAndMayBeEmpty) {
    std::vector<KitSettings::Problem> problems;
    KitSettings s = KitSettings::parse(R"({"attribution_app_token": "sh7k2m9q4x1p",
        "ad_units": {"rewarded_video": "rv-1", "banner": "", "interstitial": 7}})",
                                       "f", problems);
    EXPECT_EQ(s.adUnit(engine::AdFormat::RewardedVideo), "rv-1");
    EXPECT_EQ(s.adUnit(engine::AdFormat::Banner), "") << "an empty unit: the format has none";
    // Compared with freshly built settings, so the test does not depend on what the default unit
    // is called.
    EXPECT_EQ(s.adUnit(engine::AdFormat::Interstitial), KitSettings{}.interstitialAdUnit) << "bad value, default kept";
    // The one problem is the number 7. The empty banner unit is a legal choice and is not
    // reported.
    EXPECT_EQ(problems.size(), 1u);
}

// Gives each test a folder for real files and an empty in-memory event log, with the log set to
// quiet meanwhile.
class KitSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("sh-kitsettings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        engine::EventLog::get().clearRecords();
        engine::EventLog::get().keepInMemory(true);
        engine::log::setQuiet(true);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        // Recording stops before the records are cleared, so nothing is left over for the next
        // test.
        engine::EventLog::get().keepInMemory(false);
        engine::EventLog::get().clearRecords();
        engine::log::setQuiet(false);
    }
    // Dumps whole records, not just their text, so a search for the token covers every field that
    // was logged.
    std::string Logged() {
        std::string all;
        for (auto& r : engine::EventLog::get().records()) all += r.dump() + "\n";
        return all;
    }
    std::filesystem::path m_dir;
};

TEST_F(KitSettingsFile, MissingOversizedAndGoodFiles) {
    KitSettings missing = KitSettings::load((m_dir / "none.json").string());
    EXPECT_EQ(missing.attributionAppToken, "");
    EXPECT_NE(Logged().find("none.json"), std::string::npos) << "the report names the file";

    // One byte over the limit. The temporary stream closes at the end of the statement, so the
    // file is complete before load reads it. Blanks alone are not valid JSON either, which is why
    // the test then looks for "more than": it tells a refusal for size from a parse error.
    std::ofstream(m_dir / "big.json") << std::string(KitSettings::kMaxFileBytes + 1, ' ');
    EXPECT_EQ(KitSettings::load((m_dir / "big.json").string()).interstitialStartLevel, 2);
    EXPECT_NE(Logged().find("more than"), std::string::npos);

    std::ofstream(m_dir / "good.json") << kGood;
    KitSettings good = KitSettings::load((m_dir / "good.json").string());
    EXPECT_EQ(good.attributionAppToken, kToken);
    EXPECT_EQ(good.interstitialStartLevel, 4);
    // The log still holds the records of all three loads, so this covers each of them.
    EXPECT_EQ(Logged().find(kToken), std::string::npos);
}

TEST_F(KitSettingsFile, AttributionStartsOnceWithAWellFormedTokenAndNeverLogsIt) {
    engine::LocalAttributionKit kit;
    engine::AttributionConfig bad;
    bad.appToken = "SH7K2M9Q4X1P";
    // A refused token leaves the kit unstarted, and the good start below must still work after it.
    EXPECT_FALSE(kit.start(bad));
    EXPECT_FALSE(kit.isStarted());

    engine::AttributionConfig good;
    good.appToken = kToken;
    good.environment = engine::AttributionEnvironment::Production;
    EXPECT_TRUE(kit.start(good));
    EXPECT_TRUE(kit.isStarted());
    EXPECT_FALSE(kit.start(good)) << "started once";

    std::string logged = Logged();
    // Shows that the start was logged at all; without this, the searches for the token would also
    // pass on an empty log.
    EXPECT_NE(logged.find("\"production\""), std::string::npos) << logged;
    EXPECT_EQ(logged.find(kToken), std::string::npos) << logged;
    EXPECT_EQ(logged.find("SH7K2M9Q4X1P"), std::string::npos) << logged;
}

}  // namespace
