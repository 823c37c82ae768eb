#pragma once
// Loads the content bundles: once at launch every bundle the manifest "ABundles" lists, kept by
// name for the whole run; then scenes by name from a loaded bundle. Static, its state lasts the
// run; main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/JsonFwd.h"
#include "engine/time/AsyncOp.h"
#include "match/AssetBundleInfos.h"

class BundleManager {
public:
    static bool IsIinit();
    /// Keeps `record` as the loaded bundle `name` (one made in memory, a test's), in place of a
    /// bundle of that name loaded before.
    static void AddBundle(const std::string& name, const std::shared_ptr<AssetBundleInfos>& record);
    /// The record leaves the table (its bundle was unloaded).
    static void Forget(const AssetBundleInfos* record);

    static std::string BundleFolderName() { return "ABundles"; }
    /// The read-only data folder (--content); the same text for files and for requests.
    static std::string StreamingAssetPath(bool isFile);
    static std::string StreamingAssetBundlePath(bool isFile);
    /// The writable data folder (--data-dir); "file://" before it for a request.
    static std::string PersistentPath(bool isFile);
    static std::string PersistentBundlePath(bool isFile);
    static void SetStreamingAssetPath(std::string path);
    static void SetPersistentPath(std::string path);

    /// Loads the manifest and every bundle it lists, in its order. Done at once here; fails
    /// with "Null AssetBundle ,Path : " + the file and the reason.
    static engine::AsyncOp Init();
    /// Makes sure the bundle is loaded and holds the scene, then queues the load of that entry
    /// (replacing the current scene); the scene is looked up once, in that bundle.
    static engine::AsyncOp LoadScene(std::string_view bundleName, std::string_view sceneName);
    /// The loaded record, or a new one; nothing with the reason in `why` on failure.
    static std::shared_ptr<AssetBundleInfos> LoadBundle(std::string_view bundleName, bool IsStreaming,
                                                        std::string& why);
    /// The manifest's bundle names; kept after the first successful load.
    static std::optional<std::vector<std::string>> LoadMainManifest(bool IsStreaming, std::string& why);
    static bool Unload(std::string_view bundleName);
    static void OnInit(std::function<void()> action);
    static void OnInitFail(std::function<void()> action);
};
