#include "match/BundleManager.h"

#include "core/RunState.h"
#include "engine/bundles/Manifest.h"
#include "engine/bundles/SafeName.h"
#include "engine/resources/BoundedFile.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "match/MyStream.h"

namespace {
struct BundlesRun {
    bool isInit = false;
    std::function<void()> initAction;
    std::function<void()> initFailAction;
    DoubleMap<std::string, std::shared_ptr<AssetBundleInfos>> bundleDict;
    std::optional<std::vector<std::string>> mainManifest;
    std::string streamingPath = ".";
    std::string persistentPath = ".";
};
BundlesRun& Run() { return RunState::get<BundlesRun>(); }

constexpr std::string_view kNullBundle = "Null AssetBundle ,Path : ";

}  // namespace

bool BundleManager::IsIinit() { return Run().isInit; }
std::function<void()>& BundleManager::initAction() { return Run().initAction; }
std::function<void()>& BundleManager::initFailAction() { return Run().initFailAction; }
DoubleMap<std::string, std::shared_ptr<AssetBundleInfos>>& BundleManager::bundleDict() { return Run().bundleDict; }

void BundleManager::SetStreamingAssetPath(std::string path) { Run().streamingPath = std::move(path); }
void BundleManager::SetPersistentPath(std::string path) { Run().persistentPath = std::move(path); }

std::string BundleManager::StreamingAssetPath(bool) { return Run().streamingPath; }
std::string BundleManager::StreamingAssetBundlePath(bool isFile) {
    return StreamingAssetPath(isFile) + "/" + BundleFolderName() + "/";
}
std::string BundleManager::PersistentPath(bool isFile) { return (isFile ? "" : "file://") + Run().persistentPath; }
std::string BundleManager::PersistentBundlePath(bool isFile) {
    return PersistentPath(isFile) + "/" + BundleFolderName() + "/";
}

void BundleManager::OnInit(std::function<void()> action) {
    if (!action) return;
    auto prev = std::move(initAction());
    initAction() = [prev, action] {
        if (prev) prev();
        action();
    };
}

void BundleManager::OnInitFail(std::function<void()> action) {
    if (!action) return;
    auto prev = std::move(initFailAction());
    initFailAction() = [prev, action] {
        if (prev) prev();
        action();
    };
}

std::optional<std::vector<std::string>> BundleManager::LoadMainManifest(bool IsStreaming, std::string& why) {
    auto& mainManifest = Run().mainManifest;
    if (mainManifest) return mainManifest;
    // Read by direct file access, like the manifest always was; it is not scrambled.
    std::string path = (IsStreaming ? StreamingAssetBundlePath(true) : PersistentBundlePath(true)) + BundleFolderName();
    engine::FileRead read = engine::readBoundedFile(path, engine::filekind::Manifest);
    if (!read.ok()) {
        why = std::string(kNullBundle) + path + " (" + read.reason + ")";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(read.bytes->data());
    engine::ManifestReadResult manifest = engine::readManifest({data, read.bytes->size()});
    if (!manifest.ok()) {
        why = std::string(kNullBundle) + path + " (" + manifest.error + ")";
        return std::nullopt;
    }
    mainManifest = manifest.bundleNames;
    return mainManifest;
}

std::shared_ptr<AssetBundleInfos> BundleManager::LoadBundle(std::string_view bundleName, bool IsStreaming,
                                                            std::string& why) {
    std::string name(bundleName);
    if (auto found = bundleDict().GetValueByKey(name)) return found;
    std::string url = (IsStreaming ? StreamingAssetBundlePath(false) : PersistentBundlePath(false)) + name;
    // Names come from a file: never let one reach outside the bundle folder.
    if (!engine::isSafeName(bundleName)) {
        why = std::string(kNullBundle) + url + " (the name leaves the bundle folder)";
        return nullptr;
    }
    std::string path = (IsStreaming ? StreamingAssetBundlePath(true) : PersistentBundlePath(true)) + name;
    std::string reason;
    auto bytes = MyStream::ReadAll(path, &reason);
    if (!bytes) {
        why = std::string(kNullBundle) + url + " (" + reason + ")";
        return nullptr;
    }
    engine::BundleReadResult read = engine::readBundle(*bytes);
    if (!read.ok()) {
        why = std::string(kNullBundle) + url + " (" + read.error + ")";
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>(AssetBundle{name, std::move(*read.bundle)});
    auto record = std::make_shared<AssetBundleInfos>(std::move(bundle));
    bundleDict().Add(name, record);
    return record;
}

engine::AsyncOp BundleManager::Init() {
    if (Run().isInit) return engine::AsyncOp::done();
    std::string why;
    auto fail = [&] {
        if (initFailAction()) initFailAction()();
        return engine::AsyncOp::failed(why);
    };
    auto names = LoadMainManifest(true, why);
    if (!names) return fail();
    for (const std::string& name : *names)
        if (!LoadBundle(name, true, why)) return fail();
    Run().isInit = true;
    engine::SceneManager::get().setSceneSource(
        [](std::string_view scene, std::string& reason) { return FindScene(scene, reason); });
    if (initAction()) initAction()();
    return engine::AsyncOp::done();
}

std::optional<engine::Json> BundleManager::FindScene(std::string_view sceneName, std::string& why) {
    for (const auto& record : bundleDict().Values()) {
        AssetBundle* b = record ? record->assetBundle() : nullptr;
        if (!b) continue;
        if (const engine::BundleEntry* e = b->bundle.find(sceneName)) {
            if (e->data.size() > engine::kMaxSceneBytes) {
                why = "scene " + std::string(sceneName) + " in bundle " + b->name + " is " +
                      std::to_string(e->data.size()) + " bytes, more than the " +
                      std::to_string(engine::kMaxSceneBytes) + " bytes allowed";
                return std::nullopt;
            }
            const std::string_view text(reinterpret_cast<const char*>(e->data.data()), e->data.size());
            std::optional<engine::Json> doc = engine::Resources::parseJson(text, why);
            if (!doc) why = "scene " + std::string(sceneName) + " in bundle " + b->name + " is " + why;
            return doc;
        }
    }
    why = "scene " + std::string(sceneName) + " is in no loaded bundle";
    return std::nullopt;
}

engine::AsyncOp BundleManager::LoadScene(std::string_view bundleName, std::string_view sceneName) {
    std::string why;
    auto record = LoadBundle(bundleName, true, why);
    if (!record) return engine::AsyncOp::failed(why);
    AssetBundle* b = record->assetBundle();
    if (!b || !b->bundle.find(sceneName))
        return engine::AsyncOp::failed("scene " + std::string(sceneName) + " is not in bundle " +
                                       std::string(bundleName));
    return engine::SceneManager::get().loadScene(sceneName);
}

bool BundleManager::Unload(std::string_view bundleName) {
    auto record = bundleDict().GetValueByKey(std::string(bundleName));
    if (!record) return false;
    record->Unload();
    return true;
}
