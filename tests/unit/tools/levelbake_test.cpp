// The level baker on small fixtures: what it refuses, and what a level it accepts becomes.
// That every shipped level bakes and passes is checked by the build itself, which bakes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelBake.h"
#include "LevelCheck.h"
#include "LevelSource.h"
#include "WholeGameChecks.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace {

using engine::Json;

// The fixture bakes levels from strings in memory, so a case needs no file of its own. Its static
// helpers supply the check options and look up objects in the baked scene.
class LevelBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The quiet setting outlives a single test, so TearDown switches it back for whatever runs
        // next.
        engine::log::setQuiet(true);
        // Templates such as Characters/Child are looked up under this folder of the source tree.
        // The expected errors for unknown templates quote the same path, so the two must change
        // together.
        engine::Resources::setRoot(SH_SOURCE_DIR "/content/resources");
    }
    void TearDown() override { engine::log::setQuiet(false); }

    /// The checks with the whole game's, as the tests run them on the shipped levels.
    static levelbake::CheckOptions Options(int icons = 6) {
        // The options hold a pointer to this object, so it must outlive every copy of them that
        // Options returns. A static local does, and all the tests share the one instance.
        static levelbake::WholeGameChecks game;
        levelbake::CheckOptions options;
        options.snakeRowIcons = icons;
        options.game = &game;
        return options;
    }
    static levelbake::BakeResult Bake(const std::string& name, const std::string& source, int icons = 6) {
        return levelbake::bakeLevel(name, source, Options(icons));
    }
    // Returns the first object of that name, or null when there is none. The pointer leads into
    // the scene passed in, so it is good only while that scene lives and its object list is left
    // alone.
    static const Json* Find(const Json& scene, const std::string& name) {
        for (const Json& o : scene["objects"])
            if (o.value("name", "") == name) return &o;
        return nullptr;
    }
};

// A closet in the north-east corner of an 8 x 8 room: two inner walls meeting at (2, -2).
constexpr const char* kCloset = R"("innerWalls": [{"from": [2, -4], "to": [2, -2]}, {"from": [2, -2], "to": [4, -2]}])";

struct Refused {
    const char* what;
    const char* name;
    std::string source;
    // The number of icons the checks are told the snake row has. Most cases pass 6; the case about
    // a short row passes 2, where a level of four characters needs 3.
    int icons;
    // Compared as a whole, not by a part of it. Some entries include the resource folder's path or
    // the JSON library's own parse message, so a change of wording there fails the case too.
    const char* error;
};

// The room of 8 x 8 runs from -4 to 4 on both axes, and the closet takes x from 2 to 4 and z from
// -4 to -2. Whatever stands at (3, -3) is therefore inside the room but walled off from the
// player, which tells "cannot be reached" apart from "lies outside the room".
TEST_F(LevelBakeTest, RefusesABrokenLevelNamingTheLevelAndTheReason) {
    const std::string child = R"({"template": "Child", "at": [0, 2.5]})";
    // At x 1.5 the snake stands just west of the closet's wall at x 2, so this pair can be reached
    // in the closet cases too, and the error comes from the piece under test.
    const std::string snake = R"({"template": "Snake", "at": [1.5, -2.5]})";
    const std::string pair = "[" + child + ", " + snake + "]";
    const std::string room = R"("room": {"size": [8, 8]})";
    // Adds the room and the outer braces, so a body holds only what its case is about. Cases that
    // need another room, no room or broken JSON write out their whole source instead.
    auto level = [&](const std::string& body) { return "{" + room + ", " + body + "}"; };
    // Some places are chosen by arithmetic. The wall block 3 thick along z -2 covers z from -3.5
    // to -0.5, so the toilet at its middle is 1.5 m from the nearest edge, past the 1.2 m limit.
    // The patrol point at x -3.85 is 0.15 from the room's edge at -4, inside the 0.3 kept from
    // walls. Hint 6 is the first index past a panel of six, which runs from 0 to 5.
    const Refused cases[] = {
        {"a character shut in a closet", "level4",
         level(std::string(kCloset) + R"(, "characters": [)" + child +
               R"(, {"template": "Snake", "at": [3, -3]}], "player": "Child")"),
         6, "level4: character 'Snake' at (3, -3) cannot be reached from the player 'Child'"},
        {"a hiding volume shut in a closet", "level5",
         level(std::string(kCloset) + R"(, "furniture": [{"template": "Table", "at": [3, -3]}], "characters": )" +
               pair + R"(, "player": "Child")"),
         6, "level5: the hiding volume of 'Table' at (3, -3) cannot be reached from the player 'Child'"},
        {"an anchor shut in a closet", "level5",
         level(std::string(kCloset) + R"(, "characters": )" + pair +
               R"(, "player": "Child", "anchors": {"podium": [[3, -3]]})"),
         6, "level5: anchor 'Podium0' at (3, -3) cannot be reached from the player 'Child'"},
        {"a toilet shut in a closet", "level5",
         level(std::string(kCloset) + R"(, "characters": )" + pair +
               R"(, "player": "Child", "anchors": {"toilets": [[3, -3]]})"),
         6, "level5: toilet 'Toilets0' at (3, -3) cannot be reached from the player 'Child'"},
        {"a toilet inside a block of wall", "level5",
         level(R"("innerWalls": [{"from": [-1.5, -2], "to": [1.5, -2], "thickness": 3}], "characters": [)" + child +
               R"(, {"template": "Snake", "at": [2, 2]}], "player": "Child", "anchors": {"toilets": [[0, -2]]})"),
         6, "level5: toilet 'Toilets0' at (0, -2) has no walkable spot within 1.2 m: no snake can dive in"},
        {"a coin shut in a closet", "level5",
         level(std::string(kCloset) + R"(, "characters": )" + pair + R"(, "player": "Child", "coins": [[3, -3]])"), 6,
         "level5: coin 'Coin0' at (3, -3) cannot be reached from the player 'Child'"},
        {"a coin outside the room", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "coins": [[1, 1], [0, 9]])"), 6,
         "level5: 'coins[1]' lies outside the room"},
        {"a character in the air", "level5",
         level(R"("characters": [)" + child + R"(, {"template": "Snake", "at": [1.5, 2, -2.5]}], "player": "Child")"),
         6, "level5: character 'Snake' at (1.5, 2, -2.5) stands off the walkable mesh"},
        {"an unknown furniture template", "level6",
         level(R"("furniture": [{"template": "Desk", "at": [0, 0]}], "characters": )" + pair +
               R"(, "player": "Child")"),
         6,
         "level6: furniture 'Desk': template 'Furniture/Desk' does not resolve: resource 'Furniture/Desk' not found "
         "under " SH_SOURCE_DIR "/content/resources"},
        {"an unknown character template", "level6",
         level(R"("characters": [)" + child + R"(, {"template": "Snake9", "at": [1, 1]}], "player": "Child")"), 6,
         "level6: character 'Snake9': template 'Characters/Snake9' does not resolve: resource 'Characters/Snake9' not "
         "found under " SH_SOURCE_DIR "/content/resources"},
        {"an unknown script", "level6",
         level(R"("characters": )" + pair + R"(, "player": "Child", "scripts": ["LvRules"])"), 6,
         "level6: scripts: 'LvRules' is no component type of the game"},
        {"a field the component does not have", "level6",
         level(R"("characters": )" + pair + R"(, "player": "Child", "gameManager": {"MoveSped": 0})"), 6,
         "level6: object 'GameManager': component GameManager has no field 'MoveSped'"},
        {"a reference to no object", "level6",
         level(
             R"("furniture": [{"template": "Table", "at": [0, 0], "components": [{"type": "FurnitureTag", "fields": {"MaxTimer": {"ref": 99}}}]}], "characters": )" +
             pair + R"(, "player": "Child")"),
         6,
         "level6: the baked scene fails the scene check: object 23: FurnitureTag field 'MaxTimer' refers to missing "
         "object 99"},
        {"a player that is no character", "level6", level(R"("characters": )" + pair + R"(, "player": "Kid")"), 6,
         "level6: 'player' names 'Kid', which is no character of the level"},
        {"a preset that is furniture", "level6",
         level(R"("characters": [)" + child +
               R"(, {"name": "Tbl", "template": "Furniture/Table", "at": [1, 1]}], "player": "Tbl")"),
         6, "level6: the player 'Tbl' is no character (its template has no character script)"},
        {"the side choice without a snake", "level3",
         level(R"("characters": [)" + child + R"(, {"template": "Child2", "at": [1, 1]}], "player": "Child")"), 6,
         "level3: offers the side choice but the preset's group 'Characters' holds no snake"},
        {"the side choice without a child", "level12",
         level(R"("characters": [)" + snake + R"(, {"template": "SnakeYellow", "at": [1, 1]}], "player": "Snake")"), 6,
         "level12: offers the side choice but the preset's group 'Characters' holds no child"},
        {"a rule the game does not have", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "rules": {"sideChoise": false})"), 6,
         "level5: rules has no rule 'sideChoise'"},
        {"a rule of the wrong kind", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "rules": {"skinButton": 1})"), 6,
         "level5: rules.skinButton must be true or false"},
        {"a countdown out of range", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "rules": {"countdown": 0})"), 6,
         "level5: rules.countdown must be a number from 1 to 3600"},
        {"a reward the showroom cannot show", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "rules": {"reward": "bat"})"), 6,
         "level5: rules.reward must be \"hammer\", \"pepper\" or empty"},
        {"the extra level in the loop", "level-10",
         level(R"("characters": )" + pair + R"(, "player": "Child", "rules": {"loop": true})"), 6,
         "level-10: 'rules.loop' cannot be true below level 1: the loop draws numbered levels"},
        {"rules in the showroom", "GetNewSkin", R"({"showroom": {}, "rules": {"loop": false}})", 0,
         "GetNewSkin: is the showroom and cannot have 'rules'"},
        {"a snake row too short", "level2",
         level(R"("characters": [)" + child + ", " + snake +
               R"(, {"template": "Snake", "at": [-2, -2]}, {"template": "Snake", "at": [2, 2]}], "player": "Child")"),
         2, "level2: the snake row has 2 icon(s) but the level's 4 characters need 3"},
        {"a tutorial whose rule shows a hint the panel lacks", "level4",
         level(
             R"("characters": )" + pair +
             R"(, "player": "Child", "scripts": [{"type": "LevelGuide", "fields": {"RunToLevel": 4, "HideHint": 6}}])"),
         6, "level4: the LevelGuide's rule for level 4 shows hint 6, but the guide panel has 6 (0 to 5)"},
        {"a tutorial for a level without a rule", "level5",
         level(R"("characters": )" + pair +
               R"(, "player": "Child", "scripts": [{"type": "LevelGuide", "fields": {"RunToLevel": 5}}])"),
         6, "level5: the LevelGuide runs no rule: RunToLevel 5 is none of 1, 2, 3, 4, -10"},
        {"bad JSON", "level7", "{\"room\": {\"size\": [8, 8]},", 6,
         "level7: bad JSON: [json.exception.parse_error.101] parse error at line 1, column 27: syntax error while "
         "parsing object key - unexpected end of input; expected string literal"},
        {"no room", "level7", R"({"characters": [], "player": "Child"})", 6, "level7: needs a 'room'"},
        {"no player", "level7", level(R"("characters": )" + pair), 6,
         "level7: needs a 'player': the name of the preset character"},
        {"a piece without a place", "level7",
         level(R"("furniture": [{"template": "Table"}], "characters": )" + pair + R"(, "player": "Child")"), 6,
         "level7: 'furniture[0]' needs 'at'"},
        {"a place that is no point", "level7",
         level(R"("characters": [{"template": "Child", "at": [0]}], "player": "Child")"), 6,
         "level7: 'characters[0].at' must be [x, z] or [x, y, z]"},
        {"a mistyped key", "level7", level(R"("furnture": [], "characters": )" + pair + R"(, "player": "Child")"), 6,
         "level7: has an unknown key 'furnture'"},
        {"children faster than anyone can run", "level7",
         level(R"("tunables": {"childSpeed": 9}, "characters": )" + pair + R"(, "player": "Child")"), 6,
         "level7: 'tunables.childSpeed' must be from 0.5 to 6 m/s"},
        {"helpers that stand still", "level7",
         level(R"("tunables": {"childAISpeed": 0}, "characters": )" + pair + R"(, "player": "Child")"), 6,
         "level7: 'tunables.childAISpeed' must be from 0.05 to 3"},
        {"a wall style that does not exist", "level7",
         R"({"room": {"size": [8, 8], "walls": "gold"}, "characters": )" + pair + R"(, "player": "Child"})", 6,
         "level7: 'room.walls' names no wall style (cream, mint, sky, peach, lilac, stone, brick, low)"},
        {"a slanting inner wall", "level7",
         level(R"("innerWalls": [{"from": [0, 0], "to": [1, 1]}], "characters": )" + pair + R"(, "player": "Child")"),
         6, "level7: 'innerWalls[0]' must run along x or along z"},
        {"two characters of one name", "level7",
         level(
             R"("characters": [{"name": "A", "template": "Child", "at": [0, 0]}, {"name": "A", "template": "Snake", "at": [1, 1]}], "player": "A")"),
         6, "level7: 'characters[1]' repeats the name 'A'"},
        {"a character outside the room", "level7",
         level(R"("characters": [)" + child + R"(, {"template": "Snake", "at": [9, 0]}], "player": "Child")"), 6,
         "level7: 'characters[1].at' lies outside the room"},
        {"a showroom with characters", "GetNewSkin", R"({"showroom": {}, "characters": []})", 6,
         "GetNewSkin: is the showroom and cannot have 'characters'"},
        {"a guard that watches without a patrol route", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "guard": {"at": [0, -2]})"), 6,
         "level5: guard 'Parent' watches but has no patrol path (anchors.guardPatrol needs two points or more)"},
        {"a patrol route of one point", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "anchors": {"guardPatrol": [[0, -2]]})"), 6,
         "level5: guard 'Parent' watches but has no patrol path (anchors.guardPatrol needs two points or more)"},
        {"a patrol point against a wall", "level5",
         level(R"("characters": )" + pair + R"(, "player": "Child", "anchors": {"guardPatrol": [[-3.85, 0], [2, 0]]})"),
         6,
         "level5: patrol point 'GuardPatrol0' at (-3.85, 0) lies off the walkable mesh (it keeps 0.3 from walls and "
         "furniture): the guard would never reach it"},
        {"a guard that is no guard", "level5",
         level(
             R"("characters": )" + pair +
             R"(, "player": "Child", "guard": {"template": "Child2"}, "anchors": {"guardPatrol": [[0, -2], [2, 0]]})"),
         6, "level5: guard 'Parent': template 'Characters/Child2' holds no parent guard"},
        {"a guard named as a character", "level5",
         level(R"("characters": )" + pair +
               R"(, "player": "Child", "guard": {"name": "Snake"}, "anchors": {"guardPatrol": [[0, -2], [2, 0]]})"),
         6, "level5: 'guard.name' repeats the name of the character 'Snake'"},
        {"a pick-up point with an empty list", "level5",
         level(
             R"("characters": )" + pair +
             R"(, "player": "Child", "anchors": {"pickups": [{"at": [0, -2], "components": [{"type": "CreateBuffPoint", "fields": {"ShowBuffList": []}}]}]})"),
         6, "level5: pick-up point 'PickupSpawns0' has no pick-up to spawn (no ShowBuffList entry that can show)"},
        {"a pick-up point whose every entry is switched off", "level5",
         level(
             R"("characters": )" + pair +
             R"(, "player": "Child", "anchors": {"pickups": [{"at": [0, -2], "components": [{"type": "CreateBuffPoint", "fields": {"ShowBuffList": [{"buff": {"template": "Buffs/SpeedPickup"}, "canShow": false}]}}]}]})"),
         6, "level5: pick-up point 'PickupSpawns0' has no pick-up to spawn (no ShowBuffList entry that can show)"},
        {"a pick-up point of the old lists without the snake's", "level5",
         level(
             R"("characters": )" + pair +
             R"(, "player": "Child", "anchors": {"pickups": [{"at": [0, -2], "components": [{"type": "CreateBuffPoint", "fields": {"isUseNewBuild": false, "childBuffList": [{"template": "Buffs/HammerPickup"}]}}]}]})"),
         6, "level5: pick-up point 'PickupSpawns0' has no pick-up to spawn for the snake side"},
        {"a pick-up that does not resolve", "level5",
         level(
             R"("characters": )" + pair +
             R"(, "player": "Child", "anchors": {"pickups": [{"at": [0, -2], "components": [{"type": "CreateBuffPoint", "fields": {"ShowBuffList": [{"buff": {"template": "Buffs/Nothing"}}]}}]}]})"),
         6,
         "level5: pick-up point 'PickupSpawns0': template 'Buffs/Nothing' does not resolve: resource 'Buffs/Nothing' "
         "not found under " SH_SOURCE_DIR "/content/resources"},
        {"a name the bundle cannot hold", "../level1", level(R"("characters": )" + pair + R"(, "player": "Child")"), 6,
         "../level1: the name leaves its folder"},
    };
    for (const Refused& c : cases) {
        levelbake::BakeResult r = Bake(c.name, c.source, c.icons);
        // EXPECT rather than ASSERT, so one wrong message does not hide the cases after it; the
        // label tells which case failed.
        EXPECT_EQ(r.error, c.error) << c.what;
        // A refused level yields no scene at all, so a caller cannot mistake a half-baked one for
        // a result.
        EXPECT_TRUE(r.scene.is_null()) << c.what;
    }
}

// The checks that only apply to some levels let the others through.
TEST_F(LevelBakeTest, AcceptsWhatTheChecksDoNotApplyTo) {
    // The outer brace is left open on purpose: each case that uses the string appends its last key
    // and the closing brace. With two children and no snake, such a level would be refused if it
    // offered the side choice, so these cases pass only because the choice is off or has nothing
    // to pick.
    const std::string twoChildren =
        R"({"room": {"size": [8, 8]}, "characters": [{"template": "Child", "at": [0, 2]}, {"template": "Child2", "at": [1, -2]}], "player": "Child")";
    struct Accepted {
        const char* what;
        const char* name;
        std::string source;
        int icons;
    };
    std::string crowd = R"({"room": {"size": [10, 10]}, "characters": [{"template": "Child", "at": [0, 3]})";
    // Adds six snakes at x -3 to 2, which with the child makes seven characters. They carry no
    // names, so they are numbered apart, whereas a name written twice in the source is refused.
    // The array stays open until the line after the loop closes it.
    for (int i = 0; i < 6; ++i) crowd += R"(, {"template": "Snake", "at": [)" + std::to_string(i - 3) + ", -2]}";
    crowd += R"(], "player": "Child"})";
    const Accepted cases[] = {
        {"a level whose rules offer no side choice", "level2", twoChildren + R"(, "rules": {"sideChoice": false}})", 6},
        {"nor on the extra level", "level-10", twoChildren + R"(, "rules": {"sideChoice": false}})", 6},
        {"a preset that keeps its model has no choice to make", "level5",
         twoChildren + R"(, "playerKeepsModel": true})", 6},
        {"seven characters hide the snake row", "level9", crowd, 0},
        {"the showroom", "GetNewSkin", R"({"showroom": {}})", 0},
    };
    // The crowd passes with 0 icons although a level of four characters is refused with 2: once
    // the row is hidden, its icon count no longer matters.
    for (const Accepted& c : cases) EXPECT_EQ(Bake(c.name, c.source, c.icons).error, "") << c.what;
}

// A scene whose piece stretches far past the walkable mesh (a table scaled a millionfold, each
// number in range) is refused with the reason the game refuses it for at load.
TEST_F(LevelBakeTest, RefusesAScenePastTheWalkableMeshsReach) {
    const std::string source = R"({"room": {"size": [8, 8]}, "furniture": [{"template": "Table", "at": [0, 0]}],
      "characters": [{"template": "Child", "at": [0, 2.5]}, {"template": "Snake", "at": [1.5, -2.5]}],
      "player": "Child"})";
    // The level is first baked as it stands and must pass, so the failure further down can only
    // come from the changed scale.
    levelbake::BakeResult baked = Bake("level5", source);
    ASSERT_EQ(baked.error, "");
    Json scene = baked.scene;
    for (Json& o : scene["objects"])
        if (o.value("name", "") == "Table") o["scale"] = {1e6, 1e6, 1e6};
    // checkLevel takes the parsed source beside the scene, so the source is parsed again here.
    // Calling it directly lets the test hand in a scene that was altered after baking.
    levelbake::ParseResult level = levelbake::parseLevelSource("level5", Json::parse(source));
    ASSERT_TRUE(level.level) << level.error;
    const std::string why = levelbake::checkLevel(*level.level, scene, Options());
    // rfind with position 0 tries a match at the very start and nowhere else, so this tests a
    // prefix and leaves the rest of the message open. checkLevel's reason has no "level5: " in
    // front, unlike the errors that bakeLevel returns.
    EXPECT_EQ(
        why.rfind("the walkable mesh cannot be built: an area box stretches beyond the walkable mesh's bounds", 0), 0u)
        << why;
}

TEST_F(LevelBakeTest, ABakedLevelHoldsTheRoomTheBoundPlayerAndTheTunablesWithTheBuilderLast) {
    levelbake::BakeResult r = Bake("level4", R"({
      "room": {"size": [10, 8], "walls": "mint", "floor": [0.5, 0.5, 0.5]},
      "innerWalls": [{"from": [0, -4], "to": [0, -1]}],
      "furniture": [{"template": "Bed", "at": [-3, -2], "rot": 90}],
      "characters": [
        {"template": "Child", "at": [0, 3], "rot": 180},
        {"template": "Child", "at": [-4, 3]},
        {"template": "Snake", "at": [3, -2]},
        {"template": "SnakeYellow", "at": [3, 2], "speed": 2.5}
      ],
      "player": "Child2",
      "tunables": {"snakeSpeed": 3.2, "childAISpeed": 0.5},
      "anchors": {"guardPatrol": [[-1, 2], [4, 3]], "podium": [{"at": [0, 0], "rot": 180}]}
    })");
    ASSERT_EQ(r.error, "");
    const Json& objects = r.scene["objects"];
    // The order of the object list is part of what is tested: the builder must follow everything
    // else in the scene.
    EXPECT_EQ(objects.back()["name"], "NavBuilder");
    // The 10 x 8 room gives 12 along x and 10 along z, two more than the room on each axis. The
    // number in the middle is the height.
    EXPECT_EQ(objects.back()["components"][0]["fields"]["m_Size"], Json::array({12.0, 10.0, 10.0}));

    // The second child (named Child2) is the preset: the binder refers to it by id.
    const Json* preset = Find(r.scene, "Child2");
    ASSERT_TRUE(preset);
    // Two unnamed entries use the template Child, so the second is named Child2. There is also a
    // template called Child2, so this makes sure that the numbering changed the name alone and not
    // the model.
    EXPECT_EQ((*preset)["template"], "Characters/Child");
    EXPECT_EQ(Find(r.scene, "SetLocalPlayer")->at("components")[0]["fields"]["control"]["ref"], (*preset)["id"]);

    // Level-wide speeds go to the side they name; a character's own speed wins.
    auto fields = [&](const char* name, const char* type) {
        // Finds the first component of the given type on the named object and returns a copy of
        // its fields. The object itself must exist, as the result of Find is used unchecked.
        for (const Json& c : Find(r.scene, name)->value("components", Json::array()))
            if (c["type"] == type) return c["fields"];
        // A null value stands for "no such component", which the last of the speed checks relies
        // on.
        return Json();
    };
    // The whole fields object is compared, so this also proves that nothing but the speed was
    // written to the agent.
    EXPECT_EQ(fields("Snake", "NavMeshAgent"), (Json{{"speed", 3.2}}));
    EXPECT_EQ(fields("SnakeYellow", "NavMeshAgent"), (Json{{"speed", 2.5}}));
    EXPECT_EQ(fields("Child", "TestAISpeed"), (Json{{"speed", 0.5}}));
    // The helpers' speed belongs to the children's side and must not leak onto a snake.
    EXPECT_TRUE(fields("Snake", "TestAISpeed").is_null());

    // The inner wall is a wall (layer 8) under Walls, past its ends by half its thickness.
    const Json* wall = Find(r.scene, "InnerWall0");
    ASSERT_TRUE(wall);
    EXPECT_EQ((*wall)["parent"], Find(r.scene, "Walls")->at("id"));
    EXPECT_EQ((*wall)["layer"], 8);
    // The wall runs from z -4 to -1, which is 3 long. Half of its 0.2 thickness is added at each
    // end, giving 3.2, so walls that meet at a corner leave no notch. The 2.0 is its height.
    EXPECT_EQ((*wall)["components"][1]["fields"]["size"], Json::array({0.2, 2.0, 3.2}));

    // Anchors are empty points grouped by kind.
    const Json* patrol = Find(r.scene, "GuardPatrol1");
    ASSERT_TRUE(patrol);
    // Points are numbered from 0, so this is the second one, written as [4, 3]. A pair is read as
    // x and z, and the height becomes 0.
    EXPECT_EQ((*patrol)["position"], Json::array({4.0, 0.0, 3.0}));
    EXPECT_FALSE(patrol->contains("components"));
    // An anchor may also be an object with its own "rot", which becomes the turn about the y axis.
    EXPECT_EQ(Find(r.scene, "Podium0")->at("rotation"), Json::array({0.0, 180.0, 0.0}));
}

TEST_F(LevelBakeTest, APatrolRouteGetsItsGuardOnTheFirstPointWatchingTheRoutesMiddle) {
    const std::string characters =
        R"("characters": [{"template": "Child", "at": [0, 2.5]}, {"template": "Snake", "at": [1.5, -2.5]}], "player": "Child")";
    struct Case {
        const char* what;
        // Spliced into the level's JSON as further keys, so it must be a list of complete keys
        // without a comma at either end.
        std::string extra;
        // Where the guard must stand and where the centre of its watch must lie. In the first case
        // the centre is the mean of the route's points: x (-2 + 2 + 2) / 3 = 0.6667 and z (-2 - 2
        // + 2) / 3 = -0.6667. In the last case there is no route and no area given, so the centre
        // falls on the guard itself.
        engine::Vec3 at, area;
        bool loop;
        // The underscore is there because template is a keyword in C++.
        const char* template_;
    } cases[] = {
        {"the default guard",
         R"("anchors": {"guardPatrol": [[-2, -2], [2, -2], [2, 2]]})",
         {-2, 0, -2},
         {0.6667f, 0, -0.6667f},
         false,
         "Characters/Parent"},
        {"a guard of the level's own, walking round",
         R"("anchors": {"guardPatrol": [[-2, -2], [2, -2]]}, "guard": {"at": [0, -1], "area": {"at": [1, 1], "radius": 3}, "loop": true})",
         {0, 0, -1},
         {1, 0, 1},
         true,
         "Characters/Parent"},
        {"a guard at the door, who walks nowhere",
         R"("guard": {"template": "ParentAtDoor", "at": [6, -5], "knockDoor": true})",
         {6, 0, -5},
         {6, 0, -5},
         false,
         "Characters/ParentAtDoor"},
    };
    // The guard at the door stands at (6, -5), outside a room that ends at 4. That is accepted
    // here, while a character placed outside the room is refused.
    for (const Case& c : cases) {
        const auto r = Bake("level5", R"({"room": {"size": [8, 8]}, )" + characters + ", " + c.extra + "}");
        ASSERT_EQ(r.error, "") << c.what;
        const Json* guard = Find(r.scene, "Parent");
        const Json* area = Find(r.scene, "GuardArea");
        // Both pointers are used below, so the test has to stop here if either object is missing.
        ASSERT_TRUE(guard && area) << c.what;
        EXPECT_EQ((*guard)["template"], c.template_) << c.what;
        EXPECT_EQ((*guard)["position"], Json::array({c.at.x, c.at.y, c.at.z})) << c.what;
        const float want[3] = {c.area.x, c.area.y, c.area.z};
        // Compared with a tolerance because a mean such as 2/3 has no exact float value. The
        // guard's own position is made of whole numbers and can be compared exactly above.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR((*area)["position"][i].get<float>(), want[i], 1e-4f) << c.what;
        // May be null: the guard at the door has no route, and the check after the loop covers
        // that.
        const Json* route = Find(r.scene, "GuardPatrol");
        bool patrols = false;
        for (const Json& comp : (*guard)["components"]) {
            if (comp["type"] == "ParentControl") {
                // The guard refers to the centre of its watch by object id, so the link holds only
                // if the area's id in the baked scene is the one written here.
                EXPECT_EQ(comp["fields"]["ActionCenterObj"]["ref"], (*area)["id"]);
            }
            if (comp["type"] != "AIPatrol") continue;
            patrols = true;
            ASSERT_TRUE(route) << c.what;
            EXPECT_EQ(comp["fields"]["PathObj"]["ref"], (*route)["id"]) << c.what;
            EXPECT_EQ(comp["fields"]["isBackToStart"], c.loop) << c.what;
        }
        // The patrol component and the route object must come together or not at all. A component
        // without a route would have nowhere to walk, and a route without the component would go
        // unused.
        EXPECT_EQ(patrols, route != nullptr) << c.what;
    }
}

TEST_F(LevelBakeTest, TheShowroomHasItsCameraOnTheOriginAndNobodyToPlay) {
    levelbake::BakeResult r =
        Bake("GetNewSkin",
             R"({"showroom": {"podium": {"height": 0.3}}, "camera": {"at": [0, 1.3, 3.6], "rot": [12, 180, 0]}})");
    ASSERT_EQ(r.error, "");
    // With no player there is nothing to bind, so the binder's component is written without any
    // fields instead of with an empty reference.
    EXPECT_FALSE(Find(r.scene, "SetLocalPlayer")->at("components")[0].contains("fields"));
    // The podium's top is the origin.
    EXPECT_EQ(Find(r.scene, "Podium")->at("position"), Json::array({0.0, -0.15, 0.0}));
    // The camera's place is taken from the source as it is written, not worked out from a room, as
    // the showroom has none.
    EXPECT_EQ(Find(r.scene, "Main Camera")->at("position"), Json::array({0.0, 1.3, 3.6}));
    // No builder and an empty mesh go together: nobody walks in the showroom, so there is nothing
    // to build or to name.
    EXPECT_FALSE(Find(r.scene, "NavBuilder"));
    EXPECT_TRUE(r.navMesh.empty());
}

TEST_F(LevelBakeTest, ARoomComesWithTheWalkableMeshItsLoadBuiltWhichItsBuilderCanName) {
    levelbake::BakeResult r = Bake("level2", R"({"room": {"size": [8, 8]},
      "furniture": [{"template": "Table", "at": [1, 1]}],
      "characters": [{"template": "Child", "at": [0, 3]}, {"template": "Snake", "at": [0, -3]}],
      "player": "Child"})");
    ASSERT_EQ(r.error, "");
    // The mesh as the level's load built it, with the boxes it was built from.
    EXPECT_GT(r.navMesh.size(), 1000u);
    const Json* builder = Find(r.scene, "NavBuilder");
    ASSERT_TRUE(builder);
    EXPECT_FALSE((*builder)["components"][0]["fields"].contains("BakedMesh")) << "named only when written";
    // Naming is a separate step on the finished scene, to be done by whoever writes the mesh to
    // disk. It changes the scene in place, so the builder is looked up again afterwards instead of
    // through the earlier pointer.
    levelbake::nameNavMesh(r.scene, levelbake::navMeshResource("level2"));
    // The name is relative to the Resources folder; the test on the shipped levels joins the same
    // navMeshResource result to that folder to find the file.
    EXPECT_EQ(Find(r.scene, "NavBuilder")->at("components")[0]["fields"]["BakedMesh"], "Navigation/level2.navmesh");
}

TEST_F(LevelBakeTest, AMissingSourceFileIsReportedUnderItsLevelName) {
    levelbake::CheckOptions options;
    levelbake::BakeResult r = levelbake::bakeFile("/nonexistent/level9.json", options);
    // The level's name is the file name without its folder and extension, so level9.json reports
    // as level9. Default options are enough, as reading fails before there is a level to check.
    EXPECT_EQ(r.error, "level9: cannot read /nonexistent/level9.json");
}

// A duel as a designer writes it: the player, the rival "ChildNew", two snakes, the podium.
constexpr const char* kDuel = R"({"room": {"size": [8, 8]}, "characters": [
    {"template": "Child", "at": [-1, 2]}, {"name": "ChildNew", "template": "Child2", "at": [1, 2]},
    {"template": "Snake", "at": [-2, -2]}, {"template": "SnakeYellow", "at": [2, -2]}],
  "player": "Child", "podium": {"at": [0, 30, 0], "rival": "ChildNew"}})";

TEST_F(LevelBakeTest, ADuelHasItsPodiumAndACounterOverEachChildAndATagOverEachSnake) {
    levelbake::BakeResult r = Bake("level13", kDuel);
    ASSERT_EQ(r.error, "");
    const Json* podium = Find(r.scene, "Podium");
    ASSERT_TRUE(podium);
    const Json& fields = (*podium)["components"][0]["fields"];
    EXPECT_EQ((*podium)["components"][0]["type"], "GameEndPodium");
    // The podium shows figures of its own, separate objects from the characters that play. Its
    // fields must point at those and not at the child or the rival in the room.
    EXPECT_EQ(fields["player"]["ref"], Find(r.scene, "PlayerFigure")->at("id"));
    EXPECT_EQ(fields["ai"]["ref"], Find(r.scene, "AIFigure")->at("id"));
    // The rival is named ChildNew but uses the template Child2, so the figure has to follow the
    // template and not the name.
    EXPECT_EQ(Find(r.scene, "AIFigure")->at("template"), "Characters/Child2") << "the rival's own look";
    EXPECT_EQ(Find(r.scene, "Stage")->at("active"), false) << "hidden until the end";
    // Returns the id of the object that a label hangs over. The key "fllowObject" must be spelled
    // as the component spells it, or the lookup finds nothing. The label's follower has to be its
    // first component.
    auto follows = [&](const char* label) {
        return Find(r.scene, label)->at("components")[0]["fields"]["fllowObject"]["ref"];
    };
    EXPECT_EQ(follows("PlayerCounter"), Find(r.scene, "Child")->at("id"));
    EXPECT_EQ(follows("RivalCounter"), Find(r.scene, "ChildNew")->at("id"));
    EXPECT_EQ(Find(r.scene, "PlayerCounter")->at("template"), "UI/CountryUI");
    EXPECT_TRUE(Find(r.scene, "SnakeTag"));
    EXPECT_TRUE(Find(r.scene, "SnakeYellowTag"));
    // A child already has a kill counter over its head, so it gets no name tag as well. Tags are
    // named after their character with "Tag" added.
    EXPECT_FALSE(Find(r.scene, "ChildTag"));
    ASSERT_TRUE(r.rules);
    // The source has no "rules", so this value is the baker's own default for a duel. Asking for
    // the choice outright is an error, as the next lines show.
    EXPECT_FALSE(r.rules->sideChoice) << "a duel's player is the preset child";
    std::string withChoice = kDuel;
    // Position 1 is just behind the opening brace, so the rules become the first key and the text
    // remains valid JSON. This holds only while kDuel starts with its brace.
    withChoice.insert(1, R"("rules": {"sideChoice": true}, )");
    EXPECT_EQ(Bake("level13", withChoice).error,
              "level13: 'rules.sideChoice' cannot be true on a duel: its player is the preset child");
}

TEST_F(LevelBakeTest, RefusesADuelWithoutBothCountersAndBothFigures) {
    // Baked once and kept as it is; each case below spoils a copy, so no case sees another's
    // damage.
    const levelbake::BakeResult good = Bake("level13", kDuel);
    ASSERT_EQ(good.error, "");
    const levelbake::ParseResult parsed = levelbake::parseLevelSource("level13", Json::parse(kDuel));
    ASSERT_TRUE(parsed.level);
    // Returns a reference so that the caller can edit the object in place. It throws when the name
    // is missing, so a renamed object fails the test with a clear reason instead of leaving the
    // scene unspoiled.
    auto objectNamed = [](Json& scene, const std::string& name) -> Json& {
        for (Json& o : scene["objects"])
            if (o.value("name", "") == name) return o;
        throw std::runtime_error("no " + name);
    };
    // The start that both counter errors share; the cases add what was found instead.
    const std::string need =
        "a podium level needs two kill counters, one over the player 'Child' and one over a child whose name holds "
        "\"New\"";
    struct Case {
        const char* what;
        // Edits the baked scene in place. The lambdas capture objectNamed by reference, so they
        // must not be kept beyond this test.
        std::function<void(Json&)> spoil;
        std::string error;
    };
    const Case cases[] = {
        {"no rival figure", [&](Json& s) { objectNamed(s, "Podium")["components"][0]["fields"]["ai"] = nullptr; },
         "the podium lacks the rival's figure ('ai')"},
        {"no player's score",
         [&](Json& s) { objectNamed(s, "Podium")["components"][0]["fields"]["PlayerText"] = nullptr; },
         "the podium lacks the player's score ('PlayerText')"},
        {"no rival counter",
         [&](Json& s) {
             auto& objects = s["objects"];
             for (auto it = objects.begin(); it != objects.end(); ++it)
                 if ((*it)["name"] == "RivalCounter") {
                     // Erasing from the list invalidates the iterator, so the loop must be left at
                     // once.
                     objects.erase(it);
                     break;
                 }
         },
         need + "; it has 1"},
        {"the rival's counter over a snake",
         [&](Json& s) {
             // There are still two counters here, so the count passes and the check must look at
             // whom each one follows. That is why the error ends differently from the case above.
             objectNamed(s, "RivalCounter")["components"][0]["fields"]["fllowObject"]["ref"] =
                 objectNamed(s, "Snake")["id"];
         },
         need + "; none follows such a rival"},
    };
    for (const Case& c : cases) {
        Json scene = good.scene;
        c.spoil(scene);
        EXPECT_EQ(levelbake::checkLevel(*parsed.level, scene, Options()), c.error) << c.what;
    }
    // What the source itself must say.
    const std::pair<const char*, const char*> sources[] = {
        {R"({"at": [0, 30, 0]})", "level13: 'podium' needs the 'rival': the name of the child the player races"},
        {R"({"at": [0, 30, 0], "rival": "Snake"})", "level13: 'podium.rival' must be a name holding \"New\""},
        {R"({"at": [0, 30, 0], "rival": "KidNew"})",
         "level13: 'podium.rival' names 'KidNew', which is no character of the level"},
        {R"({"at": [0, 30, 0], "rival": "ChildNew", "labels": "big"})",
         "level13: 'podium.labels' must be \"flags\" or \"counts\""},
    };
    for (const auto& [podium, error] : sources) {
        std::string source = kDuel;
        // Must match the text in kDuel to the letter, spaces included. If it did not, find would
        // return npos and replace would throw, so a drifted copy cannot slip through as an
        // unchanged level.
        const std::string from = R"({"at": [0, 30, 0], "rival": "ChildNew"})";
        source.replace(source.find(from), from.size(), podium);
        EXPECT_EQ(Bake("level13", source).error, error) << podium;
    }
}

}  // namespace

// The build bakes the levels with the baker's own checks; the whole game's run here, on every
// level the build baked, and the first walkable mesh the build wrote is the one the whole game's
// load builds (else the game would build its own at every start of the level).
TEST_F(LevelBakeTest, EveryShippedLevelPassesTheWholeGamesChecksWithTheMeshTheBuildBaked) {
    std::string why;
    // The shipped levels are held to the real number of icons instead of the default 6. A negative
    // number means that it could not be read, and the reason is then in why.
    const levelbake::CheckOptions options = Options(levelbake::snakeRowIcons(why));
    ASSERT_GE(options.snakeRowIcons, 0) << why;
    int levels = 0;
    // Looks at this one folder without going into subfolders. The order of the entries is not
    // specified, so nothing in the loop may depend on it.
    for (const auto& entry : std::filesystem::directory_iterator(SH_SOURCE_DIR "/content/levels")) {
        if (entry.path().extension() != ".json") continue;
        ++levels;
        const std::string name = entry.path().stem().string();
        // Baked again from the source with the whole game's checks in the options, which gives the
        // mesh to compare with the one on disk.
        const levelbake::BakeResult r = levelbake::bakeFile(entry.path(), options);
        EXPECT_EQ(r.error, "") << name;
        auto built = engine::readFileText(SH_BIN_DIR "/Resources/" + levelbake::navMeshResource(name));
        // Stops the whole test, as the file's contents are used on the next line. A wrong level
        // above is merely noted, so that the others are still tried.
        ASSERT_TRUE(built) << name << ": the build baked no walkable mesh";
        // The two must be equal byte for byte. Comparing inside EXPECT_TRUE gives just the message
        // on a mismatch, where EXPECT_EQ would print both binary meshes.
        EXPECT_TRUE(*built == r.navMesh) << name << ": the build's mesh is not the one the whole game's load builds";
    }
    // Without this, an empty or moved folder would pass, since the loop would have nothing to
    // check.
    EXPECT_GT(levels, 30) << "the shipped levels";
}
