#pragma once
// The check a scene or template file must pass before anything is built from it; the packer
// refuses to bake a file that fails, and the game skips one, so both run the same rules:
//
//   { "name": "level1",
//     "objects": [
//       { "id": 1,                        positive integer, unique in the file
//         "name": "Door",                 optional text
//         "parent": 0,                    optional; 0 or absent = root, else another object's id
//         "active": true,                 optional
//         "template": "Props/Door",       optional built-in template to instantiate here
//         "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],   optional, 3 numbers
//         "components": [ { "type": "Hinge", "enabled": true,
//                           "fields": { "target": {"ref": 2}, "list": [{"ref": 3}] } } ] } ] }
//
// Any {"ref": N} at any depth of "fields" must name an object of the same file, and parents
// must not form a loop. Field values are otherwise left to the component registry.
#include <string>

#include "engine/resources/JsonFwd.h"

namespace engine {

/// Empty when `doc` is a valid scene or template file, else its first problem, e.g.
/// "object 3: parent 9 does not exist" (objects are named by id once it is known, before
/// that by position: "objects[2]: ...").
std::string checkSceneFile(const Json& doc);

}  // namespace engine
