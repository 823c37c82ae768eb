// Placeholder until the catalogue lands: empty lists, no side next.
#include "ui/SkinManager.h"

SkinManager::SkinManager() = default;
SkinManager::~SkinManager() = default;
void SkinManager::awake() { nextSkinType = -1; }
void SkinManager::start() {}
const std::vector<SkinInfo*>* SkinManager::GetAllSkinInfo(int) const { return nullptr; }
const std::vector<int>* SkinManager::GetHasNoSkinList(int) const { return nullptr; }
engine::GameObject* SkinManager::GetChildModel(int) const { return nullptr; }
engine::GameObject* SkinManager::GetSnackModel(int) const { return nullptr; }
void SkinManager::SaveNewSkin(int, int, bool) {}
void SkinManager::UpdateNextSkinType() {}
SkinInfo* SkinManager::ChosenSkin(ChildOrSnack) const { return nullptr; }
