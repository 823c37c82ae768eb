#pragma once
// One loaded content bundle and how often it is referenced.
#include <memory>
#include <string>

#include "engine/bundles/BundleFile.h"

/// The engine's loaded bundle: its name and its opened entries.
struct AssetBundle {
    std::string name;
    engine::Bundle bundle;
};

class AssetBundleInfos {
public:
    explicit AssetBundleInfos(std::shared_ptr<AssetBundle> bundle) : _assetBundle(std::move(bundle)) {}

    AssetBundle* assetBundle() const { return _assetBundle.get(); }
    /// The bundle itself, shared (a scene load under way keeps what it reads from).
    std::shared_ptr<const AssetBundle> sharedBundle() const { return _assetBundle; }
    int referencedCount() const { return _referencedCount; }

    /// One reference fewer; at 0 the record leaves the bundle table and the bundle is released
    /// (objects already taken from it stay).
    void Unload();

private:
    std::shared_ptr<AssetBundle> _assetBundle;
    int _referencedCount = 1;
};
