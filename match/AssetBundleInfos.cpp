#include "match/AssetBundleInfos.h"

#include "match/BundleManager.h"

void AssetBundleInfos::Unload() {
    --_referencedCount;
    if (_referencedCount > 0) return;
    _assetBundle.reset();
    // Hold our own record while leaving the table, which may hold the last reference to us.
    std::shared_ptr<AssetBundleInfos> self;
    for (auto& v : BundleManager::bundleDict().Values())
        if (v.get() == this) self = v;
    if (self) BundleManager::bundleDict().RemoveByValue(self);
}
