/*
 * Counts references down; the last one out empties the record.
 */
#include "match/AssetBundleInfos.h"

#include "match/BundleManager.h"

void AssetBundleInfos::Unload() {
    --_referencedCount;
    if (_referencedCount > 0) return;
    _assetBundle.reset();
    BundleManager::Forget(this);
}
