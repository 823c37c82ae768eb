// The skins the game ships: a sensible catalogue, and character templates that look different
// but play exactly like the level's own child and snake.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "characters/ChildControl.h"
#include "characters/SnackControl.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "support/GameFixture.h"
#include "ui/SkinManager.h"

namespace {
using engine::Json;

class SkinContentTest : public GameFixture {
protected:
    // Log records are kept in memory before the manager is first asked for, so problems found
    // while loading the catalogue can be read by the test. The frame lets the manager finish its
    // first update.
    SkinManager& Catalogue() {
        engine::EventLog::get().keepInMemory(true);
        SkinManager* m = SkinManager::Instance();
        RunFrames(1);
        return *m;
    }
    // A failed load is reported but does not stop the test, as a fatal assertion cannot be used in
    // a function that returns a value. The caller gets an empty object and has to check for
    // "objects" itself.
    static Json Load(const std::string& path) {
        std::string why;
        auto doc = engine::Resources::loadJson(path, why);
        EXPECT_TRUE(doc) << why;
        return doc ? *doc : Json::object();
    }
    // The result points into doc, so the document must outlive it and stay unchanged. An unknown
    // id gives nullptr.
    static const Json* ById(const Json& doc, int64_t id) {
        for (const Json& o : doc["objects"])
            if (o["id"] == id) return &o;
        return nullptr;
    }
    /// The object and the objects below it, by id.
    static std::set<int64_t> Subtree(const Json& doc, int64_t root) {
        std::set<int64_t> ids{root};
        // Passes repeat until one adds nothing, because a child may be listed before its parent.
        // With 7 (parent 5) listed before 5 (parent 2) and root 2, the first pass adds 5, the
        // second 7, and the third ends the loop. Only a newly inserted id counts as growth, so the
        // loop must end.
        for (bool grew = true; grew;) {
            grew = false;
            for (const Json& o : doc["objects"])
                if (o.contains("parent") && ids.count(o["parent"].get<int64_t>()) &&
                    ids.insert(o["id"].get<int64_t>()).second)
                    grew = true;
        }
        return ids;
    }
    /// What may differ between a skin and the character it is made from: the parts' colours
    /// and models, the root's name, and the eaten effect that the player setup switches on.
    static Json PlayingPart(Json o) {
        // The object was passed by value, so erasing here leaves the caller's document alone. The
        // name goes from every object, which is why the template test compares the names below the
        // root separately.
        o.erase("name");
        if (!o.contains("components")) return o;
        for (Json& c : o["components"]) {
            // The comma puts both erasures under the one condition. The renderer's other fields
            // stay and are still compared.
            if (c["type"] == "MeshRenderer") c["fields"].erase("color"), c["fields"].erase("model");
            // Only the enabled flag is dropped, so a change to the effect's own fields still shows
            // as a difference.
            if (c["type"] == "BeEatEffect") c.erase("enabled");
        }
        return o;
    }
    /// Every colour, model and added part: two skins with the same are the same look.
    static std::string Look(const Json& skin, const Json& base) {
        // The string follows the order of objects and components in the file, so equal looks also
        // need equal order. A renderer without a colour or model still adds an entry.
        std::string look;
        for (const Json& o : skin["objects"]) {
            if (!ById(base, o["id"])) look += o["name"].get<std::string>() + ";";
            for (const Json& c : o.value("components", Json::array()))
                if (c["type"] == "MeshRenderer")
                    look += c["fields"].value("color", Json()).dump() + c["fields"].value("model", "") + ";";
        }
        return look;
    }
};

TEST_F(SkinContentTest, TheCatalogueHasAFreeStarterAndPricedSkinsOnEachSide) {
    SkinManager& m = Catalogue();
    // No record of type "log" may exist once the catalogue is loaded, so any shipped skin record
    // that the loader complains about fails here with its message.
    for (const Json& r : engine::EventLog::get().records()) EXPECT_NE(r.value("type", ""), "log") << r.dump();
    for (const auto* side : {&m.allChildSkinInfo, &m.allSnackSkinInfo}) {
        ASSERT_GE(side->size(), 4u);
        const SkinInfo& starter = *side->front();
        EXPECT_EQ(starter.getWay, GetWay::CoinBuy);
        EXPECT_EQ(starter.CoinCost, 0);
        std::set<std::string> names;
        // Starts at 1 because the free starter at index 0 would fail the price check. The name set
        // is made anew for each side, so a child skin and a snake skin may share a name.
        for (size_t i = 1; i < side->size(); ++i) {
            const SkinInfo& s = *(*side)[i];
            // Only the price that matches the way to get the skin is checked: 100 to 2000 coins,
            // or 2 to 3 videos. A video skin left at the default count of 1 fails.
            const bool priced = s.getWay == GetWay::CoinBuy ? s.CoinCost >= 100 && s.CoinCost <= 2000
                                                            : s.LookAdCount >= 2 && s.LookAdCount <= 3;
            EXPECT_TRUE(priced) << s.SkinName << ": " << s.CoinCost << " coins, " << s.LookAdCount << " videos";
            EXPECT_TRUE(names.insert(s.SkinName).second) << s.SkinName;
        }
    }
}

TEST_F(SkinContentTest, EverySkinMakesACharacterOfItsSide) {
    SkinManager& m = Catalogue();
    for (const auto* side : {&m.allChildSkinInfo, &m.allSnackSkinInfo})
        for (const SkinInfo* s : *side) {
            const bool snake = s->PlayerType == ChildOrSnack::Snack;
            // The ID picks the model on its own side, so the same number gives different
            // characters for child and snake.
            engine::GameObject* o = snake ? m.GetSnackModel(s->ID) : m.GetChildModel(s->ID);
            ASSERT_NE(o, nullptr) << s->SkinModel();
            EXPECT_EQ("Model/" + o->name(), s->SkinModel()) << "the root is named after its template";
            const bool right =
                snake ? o->getComponent<SnackControl>() != nullptr : o->getComponent<ChildControl>() != nullptr;
            EXPECT_TRUE(right) << s->SkinModel() << " holds no character of its side";
        }
}

// side is the prefix of the skin template names and base the path of the character they are
// compared with. The two use different words for the snake.
struct Family {
    const char* side;
    const char* base;
};
class SkinTemplates : public SkinContentTest, public ::testing::WithParamInterface<Family> {};

TEST_P(SkinTemplates, PlayLikeTheirCharacterAndLookDifferent) {
    const Json base = Load(GetParam().base);
    const int64_t model = 2;  // the animated "Model" node: added parts must move with it
    // Guards the fixed id above: if the base template were renumbered, the test would stop here
    // and not go on to check the wrong subtree.
    ASSERT_EQ((*ById(base, model))["name"], "Model");
    std::set<int64_t> bodyParts;
    // The list comes from the root's effect. Where it is empty, the body part check further down
    // is skipped.
    for (const Json& c : base["objects"][0]["components"])
        if (c["type"] == "BeEatEffect")
            for (const Json& r : c["fields"]["bodyParts"]) bodyParts.insert(r["ref"].get<int64_t>());
    std::set<std::string> looks;
    // Compares templates 0 to 3 of each side. A skin with a higher ID is compared only if this
    // bound is raised.
    for (int i = 0; i < 4; ++i) {
        const std::string path = std::string("Model/") + GetParam().side + std::to_string(i);
        SCOPED_TRACE(path);
        const Json skin = Load(path);
        ASSERT_TRUE(skin.contains("objects"));
        EXPECT_EQ(skin["objects"][0]["name"], std::string(GetParam().side) + std::to_string(i));
        // Every object of the character is there and plays the same.
        for (const Json& o : base["objects"]) {
            const Json* mine = ById(skin, o["id"]);
            ASSERT_NE(mine, nullptr) << o["name"];
            // Object 1 is the root, whose name is the template's own and was checked above.
            if (o["id"] != 1) {
                EXPECT_EQ((*mine)["name"], o["name"]);
            }
            EXPECT_EQ(PlayingPart(*mine), PlayingPart(o)) << o["name"];
        }
        // What a skin adds is looks only, on the model; a snake's sits on a body part, so it
        // goes with that part when an animal bites it off.
        const std::set<int64_t> onModel = Subtree(skin, model);
        for (const Json& o : skin["objects"]) {
            if (ById(base, o["id"])) continue;
            EXPECT_TRUE(onModel.count(o["id"].get<int64_t>())) << o["name"] << " is not on the model";
            // A collider or script on an added part could change how the character plays, so only
            // mesh components are accepted.
            for (const Json& c : o.value("components", Json::array()))
                EXPECT_TRUE(c["type"] == "MeshFilter" || c["type"] == "MeshRenderer") << o["name"] << ": " << c["type"];
            if (!bodyParts.empty()) {
                // Climbs the parents until it meets a body part or the model node. A hat 20 on
                // part 8 stops at 8 and passes; one hung directly on the model stops at 2 and
                // fails unless 2 is itself a body part.
                int64_t up = o["id"];
                while (up != model && !bodyParts.count(up)) up = (*ById(skin, up))["parent"];
                EXPECT_TRUE(bodyParts.count(up)) << o["name"] << " is on no body part";
            }
        }
        const std::string look = Look(skin, base);
        // Comparing the base with itself gives its colours and models with no added part names, so
        // a single extra part on the starter fails.
        if (i == 0) {
            EXPECT_EQ(look, Look(base, base)) << "the starter looks like the level's own character";
        }
        // The starter's look is in the set too, so a later skin may not look like the starter
        // either.
        EXPECT_TRUE(looks.insert(look).second) << "looks like another skin";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, SkinTemplates,
                         ::testing::Values(Family{"Child", "Characters/Child"}, Family{"Snack", "Characters/Snake"}),
                         [](const auto& info) { return std::string(info.param.side); });
}  // namespace
