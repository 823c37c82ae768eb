#include "ui/SkinInfo.h"

namespace {
const char* SideName(ChildOrSnack side) { return side == ChildOrSnack::Snack ? "Snack" : "Child"; }
}  // namespace

const std::string& SkinInfo::Icon() const {
    if (icon.empty()) icon = std::string("Icon/") + SideName(PlayerType) + std::to_string(ID);
    return icon;
}

const std::string& SkinInfo::SkinModel() const {
    if (skinModel.empty()) skinModel = std::string("Model/") + SideName(PlayerType) + std::to_string(ID);
    return skinModel;
}
