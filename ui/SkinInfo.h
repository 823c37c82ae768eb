#pragma once
// One skin of one side: a complete character template plus an icon, read from the built-in
// resources folder "Skin". Within a side, a skin's ID is its position in the side's list.
#include <optional>
#include <string>
#include <string_view>

#include "core/ChildOrSnack.h"

enum class GetWay { WatchAd = 0, CoinBuy = 1 };

struct SkinInfo {
    std::string SkinName;
    int ID = 0;
    ChildOrSnack PlayerType = ChildOrSnack::Child;
    GetWay getWay = GetWay::CoinBuy;
    int CoinCost = 0;
    int LookAdCount = 1;

    /// The icon's sprite path, "Icon/Child3" or "Icon/Snack0".
    const std::string& Icon() const;
    /// The character template's resource path, "Model/Snack2".
    const std::string& SkinModel() const;

    /// Reads one record (a JSON object with the fields above by name; the enums as their
    /// numbers). Required: SkinName (not empty), ID (>= 0), PlayerType (0 or 1), getWay (0 or
    /// 1); CoinCost (>= 0, default 0) and LookAdCount (>= 1, default 1) may be left out. Other
    /// members are ignored. Nothing, with the reason in `why`, when the record does not fit.
    static std::optional<SkinInfo> Parse(std::string_view jsonText, std::string& why);

private:
    mutable std::string icon;
    mutable std::string skinModel;
};
