/*
 * Gives callers the keys that UIPanelManager looks up in the panel list. Lookup is by exact text,
 * so a constant and its entry in the list have to change together; GetPanel throws for a type that
 * is not listed and has no instance yet.
 */
#pragma once
// The panel types, each text equal to its own name.
#include <string_view>

struct UIPanelType {
    static constexpr std::string_view JoystickPanel = "JoystickPanel";
    static constexpr std::string_view GamePanel = "GamePanel";
    static constexpr std::string_view GuidePanel = "GuidePanel";
    static constexpr std::string_view WinPanel = "WinPanel";
    static constexpr std::string_view LosePanel = "LosePanel";
    static constexpr std::string_view SkinPanel = "SkinPanel";
    static constexpr std::string_view GetNewSkinPanel = "GetNewSkinPanel";
    static constexpr std::string_view GetNewPropPanel = "GetNewPropPanel";
    static constexpr std::string_view TapToPlayPanel = "TapToPlayPanel";
    static constexpr std::string_view ChosePlayerPanel = "ChosePlayerPanel";
    static constexpr std::string_view PausePanel = "PausePanel";
    // Overlays, opened over the stack by their callers.
    static constexpr std::string_view SettingPanel = "SettingPanel";
    static constexpr std::string_view SettingCanvas = "SettingCanvas";
};
