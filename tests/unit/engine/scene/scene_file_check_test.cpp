/*
 * Feeds scene texts through Json::parse into engine::checkSceneFile and compares the string it
 * returns. An empty string means the scene is accepted, and otherwise the string is one message
 * naming the problem found first. The small cases are built by withObjects, which supplies the
 * outer frame so that a test spells out only its objects. The checker works on the parsed document
 * alone, with no scene or engine state, so the cases don't affect each other and need no reset.
 * The last tests use very deep and very long inputs, where the way the checker walks the data
 * matters as much as its answer.
 */
#include "engine/scene/SceneFileCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Json.h"

namespace {

// A scene using every part of the format: templates, parents, transforms, nested refs.
constexpr const char* kFullScene = R"({
  "name": "level1",
  "objects": [
    { "id": 1, "name": "GameManager", "active": true,
      "components": [ { "type": "GameManager", "enabled": true,
                        "fields": { "MoveSpeed": 1.5, "target": {"ref": 2},
                                    "list": [{"ref": 3}, {"ref": 2}],
                                    "deep": {"a": [[{"ref": 1}]]}, "icon": {"asset": "x"} } } ] },
    { "id": 2, "name": "Child", "parent": 1, "template": "Characters/Child",
      "position": [0, 0, 1.5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
      "components": [ { "type": "Brain" } ] },
    { "id": 3, "parent": 2 },
    { "id": 40, "parent": 0, "components": [] }
  ] })";

// "objects" around one object's text.
std::string withObjects(const std::string& objects) { return R"({"name": "t", "objects": [)" + objects + "]}"; }

// Covers what may be left out as well as what may be present. The second text has no 'name' at
// all, which is accepted, although a 'name' that is present must be a non-empty text. Object 3 of
// the full scene has neither name nor components, and object 40 spells out "parent": 0, which
// means no parent and is not looked up as an id.
TEST(SceneFileCheck, AcceptsValidFiles) {
    // kFullScene is wrapped in std::string because a braced list in a range-for needs elements of
    // one single type.
    for (const std::string& text : {std::string(kFullScene), std::string(R"({"objects": []})"),
                                    withObjects(R"({"id": 1}, {"id": 2, "parent": 1})")}) {
        EXPECT_EQ(engine::checkSceneFile(engine::Json::parse(text)), "") << text;
    }
}

// Each row holds one scene and the exact message for it. When adding a rule to the checker, add a
// row whose scene breaks only that rule, or the order of checks decides which message comes back.
TEST(SceneFileCheck, ReportsTheFirstProblem) {
    struct Case {
        const char* what;
        // Owns its text, because withObjects returns a temporary that a plain pointer would
        // outlive.
        std::string text;
        std::string error;
    };
    // Messages name an object by its zero-based place, as in objects[1], until its id is known to
    // be good, and by id afterwards. Components count from 1, so the second in the list is
    // "component 2". The large id is 2^64 - 1, which fits an unsigned 64-bit integer but not a
    // signed one. For 5 -> 1 -> 2 -> 1 the loop is reported from object 1, since object 5 only
    // leads into it. In the last row object 1 has a missing parent, yet the bad 'active' of object
    // 2 wins because shapes are checked for the whole file first.
    const Case cases[] = {
        // The file's frame.
        {"not an object", "[]", "the file is not a JSON object"},
        {"name not text", R"({"name": 3, "objects": []})", "'name' must be a non-empty text"},
        {"no objects", R"({"name": "t"})", "'objects' must be a list"},
        {"objects not a list", R"({"objects": {}})", "'objects' must be a list"},
        {"object not an object", withObjects("5"), "objects[0] is not an object"},
        // Ids.
        {"no id", withObjects(R"({"id": 1}, {"name": "x"})"), "objects[1]: 'id' must be a positive integer"},
        {"id zero", withObjects(R"({"id": 0})"), "objects[0]: 'id' must be a positive integer"},
        {"id negative", withObjects(R"({"id": -2})"), "objects[0]: 'id' must be a positive integer"},
        {"id fraction", withObjects(R"({"id": 1.5})"), "objects[0]: 'id' must be a positive integer"},
        {"id text", withObjects(R"({"id": "1"})"), "objects[0]: 'id' must be a positive integer"},
        {"id too large", withObjects(R"({"id": 18446744073709551615})"), "objects[0]: 'id' must be a positive integer"},
        {"duplicate id", withObjects(R"({"id": 4}, {"id": 5}, {"id": 4})"), "duplicate id 4"},
        // An object's own fields.
        {"object name", withObjects(R"({"id": 1, "name": 5})"), "object 1: 'name' must be a text"},
        {"active", withObjects(R"({"id": 1, "active": "yes"})"), "object 1: 'active' must be true or false"},
        {"parent text", withObjects(R"({"id": 1, "parent": "2"})"), "object 1: 'parent' must be 0 or an object id"},
        {"parent negative", withObjects(R"({"id": 1, "parent": -1})"), "object 1: 'parent' must be 0 or an object id"},
        {"template leaves", withObjects(R"({"id": 1, "template": "../secret"})"),
         "object 1: 'template' must be a resource path inside the resource folder"},
        {"template not text", withObjects(R"({"id": 1, "template": 7})"),
         "object 1: 'template' must be a resource path inside the resource folder"},
        {"position short", withObjects(R"({"id": 1, "position": [1, 2]})"),
         "object 1: 'position' must be a list of 3 numbers from -1000000 to 1000000"},
        {"position beyond a float", withObjects(R"({"id": 1, "position": [0, 0, -1e39]})"),
         "object 1: 'position' must be a list of 3 numbers from -1000000 to 1000000"},
        {"rotation far out", withObjects(R"({"id": 1, "rotation": [0, 2e6, 0]})"),
         "object 1: 'rotation' must be a list of 3 numbers from -1000000 to 1000000"},
        {"scale with text", withObjects(R"({"id": 1, "scale": [1, "1", 1]})"),
         "object 1: 'scale' must be a list of 3 numbers from -1000000 to 1000000"},
        {"components not a list", withObjects(R"({"id": 1, "components": {}})"),
         "object 1: 'components' must be a list"},
        {"component not an object", withObjects(R"({"id": 1, "components": [3]})"),
         "object 1: component 1 is not an object"},
        {"component without type", withObjects(R"({"id": 1, "components": [{"type": "A"}, {}]})"),
         "object 1: component 2 needs a text 'type'"},
        {"component type empty", withObjects(R"({"id": 1, "components": [{"type": ""}]})"),
         "object 1: component 1 needs a text 'type'"},
        {"component type number", withObjects(R"({"id": 1, "components": [{"type": 1}]})"),
         "object 1: component 1 needs a text 'type'"},
        {"enabled", withObjects(R"({"id": 1, "components": [{"type": "A", "enabled": 1}]})"),
         "object 1: component 1: 'enabled' must be true or false"},
        {"fields not an object", withObjects(R"({"id": 1, "components": [{"type": "A", "fields": []}]})"),
         "object 1: component 1: 'fields' must be an object"},
        // Links between objects.
        {"missing parent", withObjects(R"({"id": 1}, {"id": 2}, {"id": 3, "parent": 9})"),
         "object 3: parent 9 does not exist"},
        {"missing ref", withObjects(R"({"id": 1}, {"id": 2, "components": [{"type": "GameManager",
             "fields": {"speed": 2, "target": {"ref": 7}}}]})"),
         "object 2: GameManager field 'target' refers to missing object 7"},
        {"missing ref in a list", withObjects(R"({"id": 2, "components": [{"type": "A",
             "fields": {"list": [{"ref": 2}, {"ref": 9}]}}]})"),
         "object 2: A field 'list[1]' refers to missing object 9"},
        {"missing ref deep", withObjects(R"({"id": 2, "components": [{"type": "A",
             "fields": {"a": {"b": [0, {"c": {"ref": 8}}]}}}]})"),
         "object 2: A field 'a.b[1].c' refers to missing object 8"},
        {"first of two bad refs", withObjects(R"({"id": 2, "components": [{"type": "A",
             "fields": {"x": {"ref": 5}, "y": {"ref": 6}}}]})"),
         "object 2: A field 'x' refers to missing object 5"},
        {"ref not an id", withObjects(R"({"id": 2, "components": [{"type": "A",
             "fields": {"t": {"ref": "2"}}}]})"),
         "object 2: A field 't' has a 'ref' that is not an object id"},
        {"own parent", withObjects(R"({"id": 1}, {"id": 3, "parent": 3})"), "object 3: parent chain loops (3 -> 3)"},
        {"parent loop", withObjects(R"({"id": 1, "parent": 2}, {"id": 2, "parent": 3},
             {"id": 3, "parent": 1})"),
         "object 1: parent chain loops (1 -> 2 -> 3 -> 1)"},
        {"chain into a loop", withObjects(R"({"id": 5, "parent": 1}, {"id": 1, "parent": 2},
             {"id": 2, "parent": 1})"),
         "object 1: parent chain loops (1 -> 2 -> 1)"},
        // Shape problems anywhere come before link problems.
        {"shape before links", withObjects(R"({"id": 1, "parent": 9}, {"id": 2, "active": 0})"),
         "object 2: 'active' must be true or false"},
    };
    for (const Case& c : cases) {
        engine::Json doc = engine::Json::parse(c.text);
        // The whole message is compared, so a change of wording in the checker has to be made in
        // the table too. EXPECT lets the remaining rows run after a mismatch, and the row's label
        // tells which one failed.
        EXPECT_EQ(engine::checkSceneFile(doc), c.error) << c.what;
    }
}

// Puts one bad reference under 200,000 nested lists. A walk that called itself once per level
// could run out of stack here, so the checker has to find the reference without recursion that
// grows with the input. Parsing and freeing the document go through the same depth.
TEST(SceneFileCheck, DeeplyNestedFieldsDoNotExhaustTheStack) {
    const int depth = 200'000;
    std::string fields = R"({"f": )";
    // Opens as many lists as are closed after the reference, giving {"f": [[...{"ref": 7}...]]}.
    // The two counts must stay equal for the text to be valid JSON.
    fields.append(depth, '[');
    fields += R"({"ref": 7})";
    fields.append(depth, ']');
    fields += "}";
    const auto doc =
        engine::Json::parse(withObjects(R"({"id": 1, "components": [{"type": "A", "fields": )" + fields + "}]}"));
    const std::string error = engine::checkSceneFile(doc);
    // Every level adds "[0]" to the path, so written in full it would take about 600,000
    // characters. The message keeps the end of the path and puts "..." for the start. The 26
    // characters compared are the 10 of "object 1: ", the 8 of "A field ", the quote, the dots and
    // "[0][". On failure only 60 characters are printed, so a message that was not shortened
    // doesn't flood the output.
    EXPECT_EQ(error.substr(0, 26), "object 1: A field '...[0][") << error.substr(0, 60);
    // Shortening must cut the path only. The part that says what is wrong has to survive it.
    EXPECT_NE(error.find("refers to missing object 7"), std::string::npos);
    EXPECT_LT(error.size(), 300u);
}

// Object 5000 has 4999 ancestors and no loop, so the loop check must tell a long chain from a
// circular one and can't simply give up after some number of steps.
TEST(SceneFileCheck, LongParentChainsAreFine) {
    std::string objects = R"({"id": 1})";
    // Starts at 2 because object 1 is the root and has no parent. Each added piece begins with its
    // comma, which leaves none at the end of the list.
    for (int id = 2; id <= 5000; ++id) {
        objects += R"(, {"id": )" + std::to_string(id) + R"(, "parent": )" + std::to_string(id - 1) + "}";
    }
    EXPECT_EQ(engine::checkSceneFile(engine::Json::parse(withObjects(objects))), "");
}

}  // namespace
