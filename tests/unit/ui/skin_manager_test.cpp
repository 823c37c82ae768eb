// The skin catalogue: loading and the ID invariant, the ownership scan, which side the next
// progress skin comes from, saving a won or bought skin, and the chosen skins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/SnackControl.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "match/GameData.h"
#include "support/GameFixture.h"
#include "ui/SkinManager.h"

namespace {
namespace fs = std::filesystem;
using Ids = std::vector<int>;
// GameData and ChosenSkin take these enum values, while the records and SaveNewSkin use the
// numbers 0 for the child and 1 for the snake.
constexpr auto kChild = ChildOrSnack::Child;
constexpr auto kSnack = ChildOrSnack::Snack;

// Builds a coin skin at 300 coins. The name is pasted into the JSON as it stands, so it must hold
// no quotes or backslashes.
std::string Record(int side, int id, const std::string& name = "Skin") {
    return R"({"SkinName": ")" + name + R"(", "ID": )" + std::to_string(id) + R"(, "PlayerType": )" +
           std::to_string(side) + R"(, "getWay": 1, "CoinCost": 300})";
}

// Runs the manager on small catalogues written to the test's own folder. The records and the
// stored ownership have to be in place before Catalogue() is called, because that is when the
// manager loads and scans them. A test that skips UseRecords and UseCatalogue gets the game's own
// skins.
class SkinManagerTest : public GameFixture {
protected:
    // The log is kept in memory from the start, so Logged() also sees the lines written while the
    // catalogue loads.
    void SetUp() override {
        GameFixture::SetUp();
        engine::EventLog::get().keepInMemory(true);
    }
    /// A resources folder of our own holding only these skin records (file name, text).
    void UseRecords(const std::vector<std::pair<std::string, std::string>>& files) {
        fs::path root = m_dir / "res";
        fs::create_directories(root / "Skin");
        // The stream is a temporary, so each file is flushed and closed at the end of its
        // statement, before the manager can read it.
        for (auto& [name, text] : files) std::ofstream(root / "Skin" / name) << text;
        // From here on the root holds only the Skin folder and no character templates, so tests
        // that build models must not call this.
        engine::Resources::setRoot(root.string());
    }
    /// A catalogue of `children` and `snakes` well-formed skins.
    void UseCatalogue(int children, int snakes) {
        std::vector<std::pair<std::string, std::string>> files;
        // IDs run from 0 without a gap, so every record is kept and ID 0 is the starter. Zero
        // children or snakes would leave that side without one.
        for (int i = 0; i < children; ++i) files.emplace_back("Child" + std::to_string(i) + ".json", Record(0, i));
        for (int i = 0; i < snakes; ++i) files.emplace_back("Snack" + std::to_string(i) + ".json", Record(1, i));
        UseRecords(files);
    }
    /// The catalogue after its first frame (the ownership scan).
    SkinManager& Catalogue() {
        // The scan runs in the frame, not when the instance is fetched, so the missing lists and
        // nextSkinType are ready only after it.
        SkinManager* m = SkinManager::Instance();
        RunFrames(1);
        return *m;
    }
    // Keeps the order of the list, so comparing the result also checks the sorting.
    static Ids IdsOf(const std::vector<SkinInfo*>& skins) {
        Ids ids;
        for (auto* s : skins) ids.push_back(s->ID);
        return ids;
    }
    /// The error and warning lines logged so far.
    static std::vector<std::string> Logged() {
        // Copies the texts, so the lines stay usable after the records are cleared.
        std::vector<std::string> lines;
        for (auto& r : engine::EventLog::get().records())
            if (r.value("type", "") == "log") lines.push_back(r.value("text", ""));
        return lines;
    }
    // Matches any part of a line, so a part should carry enough text, such as closing quotes, to
    // tell similar file names apart.
    static bool LoggedLine(const std::string& part) {
        for (auto& l : Logged())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// --- the ownership scan and the first side -----------------------------------------------------

struct ScanCase {
    // next holds the expected side of the coming progress skin: 0 for the child, 1 for the snake,
    // -1 when neither side has a skin left. The owned lists leave out the starter, which the scan
    // has to grant by itself.
    const char* what;
    int children, snakes;
    Ids ownedChildren, ownedSnakes;  // stored before the launch
    Ids missingChildren, missingSnakes;
    int next;
};
class OwnershipScan : public SkinManagerTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(OwnershipScan, OwnsTheStartersListsTheRestAndPicksTheSideWithMoreToGive) {
    const ScanCase& c = GetParam();
    UseCatalogue(c.children, c.snakes);
    // Ownership is stored before Catalogue(), as after an earlier run of the game. Stored later,
    // it would come after the scan and the missing lists would be wrong.
    for (int id : c.ownedChildren) GameData::SetHasSkinId(kChild, id, 1);
    for (int id : c.ownedSnakes) GameData::SetHasSkinId(kSnack, id, 1);
    SkinManager& m = Catalogue();
    // The missing IDs are expected in rising order and without the starter.
    EXPECT_EQ(m.hasNoChildSkin, c.missingChildren);
    EXPECT_EQ(m.hasNoSnackSkin, c.missingSnakes);
    EXPECT_EQ(m.nextSkinType, c.next);
    // No case stores ID 0 as owned, so the 1 read here was written by the scan.
    EXPECT_EQ(GameData::GetHasSkinId(kChild, 0), 1) << "the starter belongs to every player";
    EXPECT_EQ(GameData::GetHasSkinId(kSnack, 0), 1);
    // A fresh install wears the starters.
    EXPECT_EQ(m.ChosenSkin(kChild), m.allChildSkinInfo.at(0));
    EXPECT_EQ(m.ChosenSkin(kSnack), m.allSnackSkinInfo.at(0));
}

// The side with more missing skins wins. In the second case 3 children and 5 snakes leave 2 and 4
// missing, so the snake is next. In the sixth the child owns 1 to 3 and the snake only 2, which
// leaves none against {1, 3} and gives the snake again. With 3 missing on each side the child
// comes first.
INSTANTIATE_TEST_SUITE_P(
    Launches, OwnershipScan,
    ::testing::Values(ScanCase{"first launch, a tie goes to the child", 4, 4, {}, {}, {1, 2, 3}, {1, 2, 3}, 0},
                      ScanCase{"more snakes missing", 3, 5, {}, {}, {1, 2}, {1, 2, 3, 4}, 1},
                      ScanCase{"one skin a side: nothing to give", 1, 1, {}, {}, {}, {}, -1},
                      ScanCase{"the child side is complete", 1, 3, {}, {}, {}, {1, 2}, 1},
                      ScanCase{"the side with more missing is complete too", 3, 1, {}, {}, {1, 2}, {}, 0},
                      ScanCase{"owned skins are not missing", 4, 4, {1, 2, 3}, {2}, {}, {1, 3}, 1},
                      ScanCase{"everything owned", 3, 3, {1, 2}, {1, 2}, {}, {}, -1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// --- saving a skin -------------------------------------------------------------------------------

TEST_F(SkinManagerTest, SavingTheLastMissingSkinOfTheNextSideMovesToTheOtherSideOrToNone) {
    // Leaves {1} missing for the child and {1, 2} for the snake, so the snake side is next.
    UseCatalogue(2, 3);
    SkinManager& m = Catalogue();
    ASSERT_EQ(m.nextSkinType, 1);
    // The last missing skin of the other side leaves the next side alone.
    m.SaveNewSkin(0, 1, false);
    EXPECT_TRUE(m.hasNoChildSkin.empty());
    EXPECT_EQ(m.nextSkinType, 1);
    // The snake list goes from {1, 2} to {1}. While the next side still has a skin, saving one
    // does not switch sides.
    m.SaveNewSkin(1, 2, false);
    EXPECT_EQ(m.hasNoSnackSkin, (Ids{1}));
    EXPECT_EQ(m.nextSkinType, 1);
    // The last one of the next side, with the other side complete: nothing more to give.
    m.SaveNewSkin(1, 1, true);
    // Both lists are empty now, so the result is -1 and not a return to the child side.
    EXPECT_EQ(m.nextSkinType, -1);
    EXPECT_EQ(GameData::GetHasSkinId(kSnack, 1), 1);
    // The third argument of SaveNewSkin decides whether the skin is also put on. It was true only
    // for this last save.
    EXPECT_EQ(GameData::GetChoseSkinId(kSnack), 1);
    EXPECT_EQ(GameData::GetChoseSkinId(kChild), 0) << "saved without choosing";
}

TEST_F(SkinManagerTest, SavingTheLastOfTheNextSideHandsOverWhileTheOtherStillHasSkins) {
    // Leaves {1, 2} missing for the child and {1} for the snake, so the child side is next.
    UseCatalogue(3, 2);
    SkinManager& m = Catalogue();
    ASSERT_EQ(m.nextSkinType, 0);
    // Saves ID 2 before ID 1, so the skin has to be removed by its ID and not by taking the front
    // of the list.
    m.SaveNewSkin(0, 2, false);
    EXPECT_EQ(m.nextSkinType, 0) << "one child skin still missing";
    m.SaveNewSkin(0, 1, false);
    // The child list is empty and the snake still lacks 1, so the turn passes to the snake. In the
    // test above the same step ends in -1.
    EXPECT_EQ(m.nextSkinType, 1);
}

TEST_F(SkinManagerTest, SavingASkinAlreadyOwnedChangesOnlyTheChoice) {
    UseCatalogue(3, 3);
    SkinManager& m = Catalogue();
    // The starter is owned from the scan and is not in the missing list. Saving it must leave that
    // list alone and must not advance the side.
    m.SaveNewSkin(0, 0, true);
    EXPECT_EQ(m.hasNoChildSkin, (Ids{1, 2}));
    EXPECT_EQ(m.nextSkinType, 0);
    m.SaveNewSkin(0, 2, true);
    // Saving again with false must not take the skin off: the choice stays at 2.
    m.SaveNewSkin(0, 2, false);
    EXPECT_EQ(m.hasNoChildSkin, (Ids{1}));
    EXPECT_EQ(GameData::GetChoseSkinId(kChild), 2);
    // Going back to the starter changes the stored choice only; skin 2 stays owned and the list
    // stays at {1}.
    m.SaveNewSkin(0, 0, true);
    EXPECT_EQ(GameData::GetChoseSkinId(kChild), 0);
    EXPECT_EQ(m.hasNoChildSkin, (Ids{1}));
}

TEST_F(SkinManagerTest, ABadSideOrIdStoresNothing) {
    UseCatalogue(3, 3);
    SkinManager& m = Catalogue();
    // A side other than 0 or 1 is logged and ignored without an exception, while an ID outside the
    // side's list throws.
    m.SaveNewSkin(2, 1, true);
    m.SaveNewSkin(-1, 1, true);
    EXPECT_TRUE(LoggedLine("playerType 不合法"));
    // Three skins have the IDs 0 to 2, so 3 is the first one outside.
    EXPECT_THROW(m.SaveNewSkin(0, 3, true), std::out_of_range);
    EXPECT_THROW(m.SaveNewSkin(1, -1, true), std::out_of_range);
    // The ID has to be checked before anything is written. Otherwise the throw would leave an
    // owned flag or a choice for a skin that does not exist.
    EXPECT_EQ(GameData::GetHasSkinId(kChild, 3), 0);
    EXPECT_EQ(GameData::GetChoseSkinId(kChild), 0);
    EXPECT_EQ(GameData::GetChoseSkinId(kSnack), 0);
    EXPECT_EQ(m.hasNoChildSkin, (Ids{1, 2}));
    EXPECT_EQ(m.hasNoSnackSkin, (Ids{1, 2}));
}

// --- the progress rewards' side ------------------------------------------------------------------

struct NextCase {
    // The flags say whether each side still has skins to give. from and to are nextSkinType before
    // and after the update.
    bool childMissing, snakeMissing;
    int from, to;
};
class NextSide : public SkinManagerTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextSide, AlternatesWhileBothSidesHaveSkinsThenStaysOnTheOneThatHas) {
    const NextCase& c = GetParam();
    UseCatalogue(3, 3);
    SkinManager& m = Catalogue();
    // The lists are set directly, over the scan's result, so each row depends only on which of
    // them are empty. The IDs in them play no part.
    m.hasNoChildSkin = c.childMissing ? Ids{1} : Ids{};
    m.hasNoSnackSkin = c.snakeMissing ? Ids{2} : Ids{};
    m.nextSkinType = c.from;
    m.UpdateNextSkinType();
    EXPECT_EQ(m.nextSkinType, c.to);
}

// With skins on both sides the value flips, 0 to 1 and 1 to 0. With skins on one side only, that
// side is the result from any start, and with none it is -1.
INSTANTIATE_TEST_SUITE_P(Table, NextSide,
                         ::testing::Values(NextCase{true, true, 0, 1}, NextCase{true, true, 1, 0},
                                           NextCase{true, true, -1, 0},  // from none, the child first
                                           NextCase{false, true, 1, 1}, NextCase{false, true, 0, 1},
                                           NextCase{false, true, -1, 1}, NextCase{true, false, 0, 0},
                                           NextCase{true, false, 1, 0}, NextCase{false, false, 0, -1},
                                           NextCase{false, false, -1, -1}));

// --- lookups -----------------------------------------------------------------------------------------

TEST_F(SkinManagerTest, ListsBySideAndRefusesAnyOtherSide) {
    UseCatalogue(2, 3);
    SkinManager& m = Catalogue();
    ASSERT_NE(m.GetAllSkinInfo(1), nullptr);
    // The addresses are compared, so the lookups must return the manager's own lists and not
    // copies; changes made through the pointer reach the manager.
    EXPECT_EQ(m.GetAllSkinInfo(1), &m.allSnackSkinInfo);
    EXPECT_EQ(m.GetAllSkinInfo(0), &m.allChildSkinInfo);
    EXPECT_EQ(m.GetHasNoSkinList(1), &m.hasNoSnackSkin);
    EXPECT_EQ(m.GetHasNoSkinList(0), &m.hasNoChildSkin);
    // Clears earlier lines so that the count below is exact.
    engine::EventLog::get().clearRecords();
    for (int bad : {-1, 2, 7}) {
        EXPECT_EQ(m.GetAllSkinInfo(bad), nullptr);
        EXPECT_EQ(m.GetHasNoSkinList(bad), nullptr);
    }
    // Three bad sides with two lookups each make six lines, and each refused lookup logs exactly
    // one.
    EXPECT_EQ(Logged(), std::vector<std::string>(6, "playerType 不合法"));
}

TEST_F(SkinManagerTest, TheChosenSkinIsTheStoredIdOrTheStarterWhenTheStoreHoldsNoSuchSkin) {
    UseCatalogue(4, 4);
    SkinManager& m = Catalogue();
    // Set after the catalogue is up: ChosenSkin reads the store at each call, so a new choice
    // counts at once.
    GameData::SetChoseSkinId(kSnack, 2);
    EXPECT_EQ(m.ChosenSkin(kSnack)->ID, 2);
    EXPECT_EQ(m.ChosenSkin(kSnack)->PlayerType, kSnack);
    // A damaged store, or a skin taken out of the content: the starter, and the value is kept.
    GameData::SetChoseSkinId(kChild, 9);
    // Four skins have the IDs 0 to 3, so 9 matches none and the starter stands in.
    EXPECT_EQ(m.ChosenSkin(kChild)->ID, 0);
    // The lookup only reads. Writing the starter back would lose the player's choice should the
    // skin return to the content.
    EXPECT_EQ(GameData::GetChoseSkinId(kChild), 9);
    EXPECT_TRUE(LoggedLine("chosen Child skin 9"));
    // None belongs to neither list, so there is no starter to fall back on and callers have to
    // expect null.
    EXPECT_EQ(m.ChosenSkin(ChildOrSnack::None), nullptr);
}

TEST_F(SkinManagerTest, ModelsOfTheShippedSkinsAreNewInstancesAndAnIdOutsideThrows) {
    SkinManager& m = Catalogue();  // the game's own resources
    // Makes sure ID 2 exists, or the calls below would throw.
    ASSERT_GE(m.allSnackSkinInfo.size(), 3u);
    engine::GameObject* a = m.GetSnackModel(2);
    engine::GameObject* b = m.GetSnackModel(2);
    ASSERT_NE(a, nullptr);
    // Each call builds its own object, so changing or destroying one model does not touch another.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Snack2");
    EXPECT_NE(a->getComponent<SnackControl>(), nullptr);
    ASSERT_NE(m.GetChildModel(0), nullptr);
    EXPECT_EQ(m.GetChildModel(0)->name(), "Child0");
    // IDs start at 0 without gaps, so the size of a list is the first ID outside it.
    const int children = static_cast<int>(m.allChildSkinInfo.size());
    const int snakes = static_cast<int>(m.allSnackSkinInfo.size());
    EXPECT_THROW(m.GetChildModel(children), std::out_of_range);
    EXPECT_THROW(m.GetChildModel(-1), std::out_of_range);
    EXPECT_THROW(m.GetSnackModel(snakes), std::out_of_range);
}

// --- loading and the ID invariant ----------------------------------------------------------------

TEST_F(SkinManagerTest, EachSideIsSortedById) {
    // File names in the opposite order of the IDs, the sides mixed.
    UseRecords({{"a.json", Record(0, 2, "C2")},
                {"b.json", Record(1, 1)},
                {"c.json", Record(0, 1, "C1")},
                {"d.json", Record(1, 0)},
                {"e.json", Record(0, 0, "C0")}});
    SkinManager& m = Catalogue();
    // In file name order the child IDs would come out as 2, 1, 0.
    EXPECT_EQ(IdsOf(m.allChildSkinInfo), (Ids{0, 1, 2}));
    EXPECT_EQ(IdsOf(m.allSnackSkinInfo), (Ids{0, 1}));
    // The name moves with its ID, so whole records are sorted.
    EXPECT_EQ(m.allChildSkinInfo[2]->SkinName, "C2");
    // Unordered files alone are no error: the IDs still run from 0 without a gap on both sides.
    EXPECT_TRUE(Logged().empty());
}

// children lists the IDs that survive. named gives, without the extension, each file that must get
// an error line of its own.
struct BrokenCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    Ids children;                    // the child IDs kept
    std::vector<std::string> named;  // files the error lines name
};
class BrokenCatalogue : public SkinManagerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCatalogue, KeepsTheRunFromZeroAndNamesEveryRecordLeftOut) {
    const BrokenCase& c = GetParam();
    std::vector<std::pair<std::string, std::string>> files = c.files;
    // A good snake starter is added to every case, so the snake side logs nothing and all counted
    // lines belong to the child side.
    files.emplace_back("Snack0.json", Record(1, 0));
    UseRecords(files);
    SkinManager& m = Catalogue();
    EXPECT_EQ(IdsOf(m.allChildSkinInfo), c.children) << c.what;
    EXPECT_EQ(IdsOf(m.allSnackSkinInfo), (Ids{0})) << "the other side is untouched";
    // Position equals ID in the loaded list. The manager's lookups by ID depend on this, which is
    // why records behind a gap are dropped and not moved up.
    for (size_t i = 0; i < m.allChildSkinInfo.size(); ++i) EXPECT_EQ(m.allChildSkinInfo[i]->ID, static_cast<int>(i));
    // The quotes belong to the search text: without the closing one, a line about Child1b would
    // also count for Child1.
    for (const std::string& f : c.named) EXPECT_TRUE(LoggedLine("'Skin/" + f + "'")) << c.what << ": " << f;
    // One line a record left out, and one more for a side left without skins.
    EXPECT_EQ(Logged().size(), c.named.size() + (c.children.empty() ? 1 : 0)) << c.what;
}

// In the last case most of the bad records carry ID 1, which would fit right after the starter, so
// accepting any of these would give {0, 1} and fail. HugeId is 2^32 + 1: cut to 32 bits it would
// become 1, so the range has to be checked before the number is narrowed. In the case before it,
// Child1 lacks its closing brace and is dropped, which leaves Child2 behind a gap, so both files
// are named.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogue,
    ::testing::Values(
        BrokenCase{"a repeated ID: the first file keeps it",
                   {{"Child0.json", Record(0, 0)}, {"Child1.json", Record(0, 1)}, {"Child1b.json", Record(0, 1)}},
                   {0, 1},
                   {"Child1b"}},
        BrokenCase{"a gap: the run ends before it",
                   {{"Child0.json", Record(0, 0)},
                    {"Child1.json", Record(0, 1)},
                    {"Child3.json", Record(0, 3)},
                    {"Child4.json", Record(0, 4)}},
                   {0, 1},
                   {"Child3", "Child4"}},
        BrokenCase{"no starter: the side has no skins",
                   {{"Child1.json", Record(0, 1)}, {"Child2.json", Record(0, 2)}},
                   {},
                   {"Child1", "Child2"}},
        BrokenCase{"a broken record in the middle makes a gap",
                   {{"Child0.json", Record(0, 0)},
                    {"Child1.json", R"({"SkinName": "x", "ID": 1)"},
                    {"Child2.json", Record(0, 2)}},
                   {0},
                   {"Child1", "Child2"}},
        BrokenCase{
            "records that do not fit are left out",
            {{"Child0.json", Record(0, 0)},
             {"NotJson.json", "not json"},
             {"List.json", "[1, 2]"},
             {"NoId.json", R"({"SkinName": "x", "PlayerType": 0, "getWay": 1})"},
             {"NegativeId.json", R"({"SkinName": "x", "ID": -1, "PlayerType": 0, "getWay": 1})"},
             {"FractionId.json", R"({"SkinName": "x", "ID": 1.5, "PlayerType": 0, "getWay": 1})"},
             {"HugeId.json", R"({"SkinName": "x", "ID": 4294967297, "PlayerType": 0, "getWay": 1})"},
             {"TextSide.json", R"({"SkinName": "x", "ID": 1, "PlayerType": "Child", "getWay": 1})"},
             {"NoSide.json", R"({"SkinName": "x", "ID": 1, "PlayerType": -1, "getWay": 1})"},
             {"BadWay.json", R"({"SkinName": "x", "ID": 1, "PlayerType": 0, "getWay": 3})"},
             {"NegativeCost.json", R"({"SkinName": "x", "ID": 1, "PlayerType": 0, "getWay": 1, "CoinCost": -300})"},
             {"NoVideos.json", R"({"SkinName": "x", "ID": 1, "PlayerType": 0, "getWay": 0, "LookAdCount": 0})"},
             {"NoName.json", R"({"ID": 1, "PlayerType": 0, "getWay": 1})"}},
            {0},
            {"NotJson", "List", "NoId", "NegativeId", "FractionId", "HugeId", "TextSide", "NoSide", "BadWay",
             "NegativeCost", "NoVideos", "NoName"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Parse works on the text alone, so this test needs neither the fixture nor a resources folder.
TEST(SkinInfoRecord, ReadsTheFieldsWithTheirDefaults) {
    std::string why;
    auto ad = SkinInfo::Parse(R"({"SkinName": "Ladybug", "ID": 2, "PlayerType": 1, "getWay": 0, "LookAdCount": 3,
                                  "note": "members it does not know are ignored"})",
                              why);
    ASSERT_TRUE(ad) << why;
    EXPECT_EQ(ad->SkinName, "Ladybug");
    EXPECT_EQ(ad->ID, 2);
    EXPECT_EQ(ad->PlayerType, ChildOrSnack::Snack);
    EXPECT_EQ(ad->getWay, GetWay::WatchAd);
    EXPECT_EQ(ad->LookAdCount, 3);
    // The record gives no CoinCost, so the default of 0 applies. The coin record below shows the
    // other default, a LookAdCount of 1.
    EXPECT_EQ(ad->CoinCost, 0);
    // Both paths are built from the side and the ID, not from SkinName, so renaming a skin does
    // not break its icon or template.
    EXPECT_EQ(ad->Icon(), "Icon/Snack2");
    EXPECT_EQ(ad->SkinModel(), "Model/Snack2");
    auto coins =
        SkinInfo::Parse(R"({"SkinName": "King", "ID": 3, "PlayerType": 0, "getWay": 1, "CoinCost": 800})", why);
    ASSERT_TRUE(coins) << why;
    EXPECT_EQ(coins->getWay, GetWay::CoinBuy);
    EXPECT_EQ(coins->CoinCost, 800);
    EXPECT_EQ(coins->LookAdCount, 1);
    EXPECT_EQ(coins->Icon(), "Icon/Child3");
    EXPECT_EQ(coins->SkinModel(), "Model/Child3");
    EXPECT_FALSE(SkinInfo::Parse(R"({"SkinName": "", "ID": 3, "PlayerType": 0, "getWay": 1})", why));
    // The reason has to name the member at fault, so that a content author can find it in the
    // record.
    EXPECT_NE(why.find("SkinName"), std::string::npos);
}
}  // namespace
