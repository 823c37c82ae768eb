#pragma once
// The skin catalogue: which skins exist on each side, which the player owns, and which side the
// next progress-bar skin comes from. Created on first use on a persistent object; lives for the
// whole run. Ownership and choice are read from and written to the preference store on every
// call, never cached.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "ui/SkinInfo.h"

namespace engine {
class GameObject;
}

class SkinManager : public Singleton<SkinManager> {
public:
    static constexpr const char* kSingletonName = "SkinManager";

    SkinManager();
    ~SkinManager() override;

    /// 0 child, 1 snake: the side of the next progress-bar skin; -1 when both sides are complete.
    int nextSkinType = 0;
    /// Each side's skins in ascending ID order (position == ID).
    std::vector<SkinInfo*> allChildSkinInfo;
    std::vector<SkinInfo*> allSnackSkinInfo;
    std::vector<int> hasNoChildSkin;
    std::vector<int> hasNoSnackSkin;

    /// The side's list; nothing (with the log line) for a side other than 0 or 1.
    const std::vector<SkinInfo*>* GetAllSkinInfo(int playerType) const;
    const std::vector<int>* GetHasNoSkinList(int playerType) const;
    /// A new instance of the skin's template; an ID outside the list throws std::out_of_range.
    engine::GameObject* GetChildModel(int id) const;
    engine::GameObject* GetSnackModel(int id) const;
    /// Marks the skin owned (and chosen when asked); an ID outside the side's list throws
    /// std::out_of_range before anything is stored.
    void SaveNewSkin(int playerType, int id, bool choose);
    void UpdateNextSkinType();

    /// The skin chosen for a side (the side's list at GameData::GetChoseSkinId); the starter
    /// (ID 0) when the stored choice is outside the list; null when the side has no skins.
    SkinInfo* ChosenSkin(ChildOrSnack side) const;

protected:
    /// Loads every record of the resources folder "Skin". Records that cannot be read, and
    /// records that break the ID run 0..n-1 of their side (a repeated ID, everything from a gap
    /// on), are logged by file and left out.
    void awake() override;
    /// The ownership scan: the starter skins become owned, the rest not owned are missing.
    void start() override;

private:
    std::vector<std::unique_ptr<SkinInfo>> m_skins;
};
