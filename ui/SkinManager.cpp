#include "ui/SkinManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "match/GameData.h"

namespace {
constexpr const char* kSkinFolder = "Skin";
constexpr const char* kBadSide = "playerType 不合法";

const char* SideName(ChildOrSnack side) { return side == ChildOrSnack::Snack ? "Snack" : "Child"; }

struct Loaded {
    std::string path;
    SkinInfo skin;
};

/// Keeps the records of one side whose IDs run 0, 1, 2, ... without a gap and appends them to
/// `out`; the rest are reported by file and left out. A gap ends the side there, since every
/// consumer uses an ID as the position in the list: a skin after a gap could not be reached by
/// its own ID. Ownership stored for the left-out skins is kept for when the content is mended.
void TakeRun(std::vector<Loaded>& side, ChildOrSnack which, std::vector<std::unique_ptr<SkinInfo>>& owned,
             std::vector<SkinInfo*>& out) {
    // By ID, and by file name among equal IDs, so that the record kept is the same everywhere.
    std::sort(side.begin(), side.end(), [](const Loaded& a, const Loaded& b) {
        return a.skin.ID != b.skin.ID ? a.skin.ID < b.skin.ID : a.path < b.path;
    });
    const std::string sideName = SideName(which);
    std::string lastPath;
    bool broken = false;
    for (Loaded& l : side) {
        const int expected = static_cast<int>(out.size());
        if (broken) {
            engine::log::error("skin record '" + l.path + "': left out, it comes after the gap in the " + sideName +
                               " IDs");
        } else if (l.skin.ID < expected) {
            engine::log::error("skin record '" + l.path + "': " + sideName + " ID " + std::to_string(l.skin.ID) +
                               " is taken by '" + lastPath + "'; left out");
        } else if (l.skin.ID > expected) {
            broken = true;
            engine::log::error("skin record '" + l.path + "': no " + sideName + " skin has ID " +
                               std::to_string(expected) + ", so ID " + std::to_string(l.skin.ID) + " and every later " +
                               sideName + " skin are left out");
        } else {
            owned.push_back(std::make_unique<SkinInfo>(std::move(l.skin)));
            out.push_back(owned.back().get());
            lastPath = l.path;
        }
    }
    if (out.empty())
        engine::log::error(std::string("skin catalogue: no ") + sideName + " skin with ID 0 in '" + kSkinFolder +
                           "'; that side has no skins");
}

void ScanOwned(ChildOrSnack side, const std::vector<SkinInfo*>& skins, std::vector<int>& missing) {
    missing.clear();
    for (size_t i = 0; i < skins.size(); ++i) {
        const int id = skins[i]->ID;
        if (GameData::GetHasSkinId(side, id) != 0) continue;
        // The starter skin of a side belongs to every player.
        if (i == 0)
            GameData::SetHasSkinId(side, id, 1);
        else
            missing.push_back(id);
    }
}

[[noreturn]] void OutOfIndex(int id) { throw std::out_of_range("out of " + std::to_string(id) + " index"); }
}  // namespace

SkinManager::SkinManager() = default;
SkinManager::~SkinManager() = default;

void SkinManager::awake() {
    // Loading: every record of the folder; a record that cannot be read is reported and left out.
    std::vector<Loaded> children, snakes;
    for (const std::string& path : engine::Resources::list(kSkinFolder)) {
        std::optional<std::string> text = engine::Resources::loadText(path);
        std::string why = "cannot be read";
        std::optional<SkinInfo> skin = text ? SkinInfo::Parse(*text, why) : std::nullopt;
        if (!skin) {
            engine::log::error("skin record '" + path + "' " + why + "; left out");
            continue;
        }
        (skin->PlayerType == ChildOrSnack::Child ? children : snakes).push_back({path, std::move(*skin)});
    }
    m_skins.clear();
    allChildSkinInfo.clear();
    allSnackSkinInfo.clear();
    TakeRun(children, ChildOrSnack::Child, m_skins, allChildSkinInfo);
    TakeRun(snakes, ChildOrSnack::Snack, m_skins, allSnackSkinInfo);
    // Until the first frame's scan nothing is known to be missing, and no side is next.
    nextSkinType = -1;
}

void SkinManager::start() {
    ScanOwned(ChildOrSnack::Child, allChildSkinInfo, hasNoChildSkin);
    ScanOwned(ChildOrSnack::Snack, allSnackSkinInfo, hasNoSnackSkin);
    // The side with more skins still to give goes first; a tie goes to the child.
    nextSkinType = hasNoChildSkin.size() < hasNoSnackSkin.size() ? 1 : 0;
    if ((nextSkinType == 0 ? hasNoChildSkin : hasNoSnackSkin).empty()) nextSkinType = -1;
}

const std::vector<SkinInfo*>* SkinManager::GetAllSkinInfo(int playerType) const {
    if (playerType == 0) return &allChildSkinInfo;
    if (playerType == 1) return &allSnackSkinInfo;
    engine::log::error(kBadSide);
    return nullptr;
}

const std::vector<int>* SkinManager::GetHasNoSkinList(int playerType) const {
    if (playerType == 0) return &hasNoChildSkin;
    if (playerType == 1) return &hasNoSnackSkin;
    engine::log::error(kBadSide);
    return nullptr;
}

engine::GameObject* SkinManager::GetChildModel(int id) const {
    if (id < 0 || id >= static_cast<int>(allChildSkinInfo.size())) OutOfIndex(id);
    return engine::SceneManager::get().instantiate(allChildSkinInfo[static_cast<size_t>(id)]->SkinModel());
}

engine::GameObject* SkinManager::GetSnackModel(int id) const {
    if (id < 0 || id >= static_cast<int>(allSnackSkinInfo.size())) OutOfIndex(id);
    return engine::SceneManager::get().instantiate(allSnackSkinInfo[static_cast<size_t>(id)]->SkinModel());
}

void SkinManager::SaveNewSkin(int playerType, int id, bool choose) {
    const std::vector<SkinInfo*>* skins = GetAllSkinInfo(playerType);
    if (!skins) return;
    // Checked before anything is written: a stored ID outside the list would break every
    // consumer that looks the chosen skin up by position.
    if (id < 0 || id >= static_cast<int>(skins->size())) OutOfIndex(id);
    const auto side = static_cast<ChildOrSnack>(playerType);
    GameData::SetHasSkinId(side, id, 1);
    std::vector<int>& missing = playerType == 0 ? hasNoChildSkin : hasNoSnackSkin;
    std::erase(missing, id);
    if (choose) GameData::SetChoseSkinId(side, id);
    if (missing.empty() && playerType == nextSkinType) {
        const std::vector<int>& other = playerType == 0 ? hasNoSnackSkin : hasNoChildSkin;
        nextSkinType = other.empty() ? -1 : 1 - playerType;
    }
}

void SkinManager::UpdateNextSkinType() {
    auto missing = [this](int side) -> const std::vector<int>& { return side == 0 ? hasNoChildSkin : hasNoSnackSkin; };
    // From -1 this gives the child side.
    nextSkinType = (nextSkinType + 1) % 2;
    if (!missing(nextSkinType).empty()) return;
    nextSkinType = (nextSkinType + 1) % 2;
    if (missing(nextSkinType).empty()) nextSkinType = -1;
}

SkinInfo* SkinManager::ChosenSkin(ChildOrSnack side) const {
    if (side == ChildOrSnack::None) {
        engine::log::error(kBadSide);
        return nullptr;
    }
    const std::vector<SkinInfo*>& skins = side == ChildOrSnack::Child ? allChildSkinInfo : allSnackSkinInfo;
    if (skins.empty()) return nullptr;
    const int id = GameData::GetChoseSkinId(side);
    if (id >= 0 && id < static_cast<int>(skins.size())) return skins[static_cast<size_t>(id)];
    // A stored choice the catalogue does not hold (a damaged store, a skin taken out of the
    // content): the starter is worn, and the stored value is left for when it fits again.
    engine::log::warning(std::string("chosen ") + SideName(side) + " skin " + std::to_string(id) +
                         " is not in the catalogue; skin 0 is worn");
    return skins.front();
}
