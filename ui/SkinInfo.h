#pragma once
// One skin of one side: a complete character template plus an icon, read from the built-in
// resources folder "Skin". Within a side, a skin's ID is its position in the side's list.
#include <string>

#include "match/ChildOrSnack.h"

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

private:
    mutable std::string icon;
    mutable std::string skinModel;
};
