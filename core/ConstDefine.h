#pragma once
// The game's constants and the names of animation parameters, material properties and events.
// Names are views so that they compare by text, never by address.
#include <array>
#include <string_view>

struct ConstDefine {
    /// Countdown length in seconds before a side is chosen, where the level's rules give none.
    static constexpr float GameTime = 20.0f;
    /// The showroom scene.
    static constexpr std::string_view specialScene = "GetNewSkin";
    /// Preference key of the debug mode.
    static constexpr std::string_view IsDebug = "IsDebug";

    /// Animation-controller parameters.
    struct Anim {
        static constexpr std::string_view State = "State";
        static constexpr std::string_view Speed = "Speed";
    };

    /// Material properties.
    struct Mater {
        // NOLINTNEXTLINE(bugprone-reserved-identifier): the design's name, as the material has it
        static constexpr std::string_view _MainColor = "_MainColor";
    };

    /// Event names of the bus.
    struct Listener {
        static constexpr std::string_view EatSnake = "EatSnake";
        static constexpr std::string_view DiscoverSnake = "DiscoverSnake";
        static constexpr std::string_view ChargeState = "ChargeState";
        static constexpr std::string_view ChargeValue = "ChargeValue";
        static constexpr std::string_view ChargeObject = "ChargeObject";
        static constexpr std::string_view SnakeHide = "SnakeHide";
        static constexpr std::string_view InfiniteTime = "InfiniteTime";
        static constexpr std::string_view AddCoinValue = "AddCoinValue";
        static constexpr std::string_view HidePlayerGroup = "HidePlayerGroup";
        static constexpr std::string_view ChoseSkinItem = "ChoseSkinItem";
        // The event's text has always been spelt this way; senders and listeners agree on it.
        static constexpr std::string_view Revive = "Revivie";
        static constexpr std::string_view NotEnough = "NotEnough";
        static constexpr std::string_view GetNewSkin = "GetNewSkin";
        static constexpr std::string_view LoseNewSkin = "LoseNewSkin";
        static constexpr std::string_view ReadDebugMode = "ReadDebugMode";
        static constexpr std::string_view StartGame = "StartGame";
    };
};
