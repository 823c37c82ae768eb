#pragma once
// What a loaded scene is for; set by whoever asks for the load and carried across it.
enum class SceneType { Level = 0, SkinScene = 1, GetNewSkin = 2, GetNewProp = 3 };
