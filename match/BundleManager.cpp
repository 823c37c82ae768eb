/*
 * Loads the content bundles named in a manifest and serves scenes from them. Init reads the
 * manifest, puts each named bundle through LoadBundle into one table and then runs the waiting
 * actions; LoadScene goes through the same table and hands SceneManager a reader for the entry.
 * Table, paths, actions and manifest live together in the run's state, so paths and actions have
 * to be set before Init. Failures travel back as text in `why`, which Init and LoadScene turn into
 * a failed AsyncOp.
 */
#include "match/BundleManager.h"

#include "core/DoubleMap.h"
#include "core/RunState.h"
#include "engine/bundles/Manifest.h"
#include "engine/bundles/SafeName.h"
#include "engine/resources/BoundedFile.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "match/MyStream.h"

namespace {
// Until the setters are called both paths are ".", so bundles are looked for under the working
// directory. mainManifest stays empty until a read succeeds.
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

// A scene's document from its entry in bundle `b`: bounded and parsed; nothing, with the reason,
// otherwise.
std::optional<engine::Json> ReadScene(const AssetBundle& b, const engine::BundleEntry& e, std::string& why) {
    // Checked before parsing, so an oversized entry costs no parse; exactly kMaxSceneBytes still
    // passes.
    if (e.data.size() > engine::kMaxSceneBytes) {
        why = "scene " + e.name + " in bundle " + b.name + " is " + std::to_string(e.data.size()) +
              " bytes, more than the " + std::to_string(engine::kMaxSceneBytes) + " bytes allowed";
        return std::nullopt;
    }
    std::optional<engine::Json> doc = engine::Resources::parseJson(e.text(), why);
    if (!doc) why = "scene " + e.name + " in bundle " + b.name + " is " + why;
    return doc;
}

}  // namespace

bool BundleManager::IsIinit() { return Run().isInit; }
void BundleManager::AddBundle(const std::string& name, const std::shared_ptr<AssetBundleInfos>& record) {
    auto& bundles = Run().bundleDict;
    // An earlier record under this name goes first, so the new one takes its place.
    bundles.RemoveByKey(name);
    bundles.Add(name, record);
}

void BundleManager::Forget(const AssetBundleInfos* record) {
    // Hold the record while it leaves the table, which may hold the last reference to it.
    std::shared_ptr<AssetBundleInfos> held;
    auto& bundles = Run().bundleDict;
    // The caller has only a raw pointer, so the record is found by address. Removal waits until
    // the loop is over, as it would change the table being walked; with no match nothing happens.
    for (auto& v : bundles.Values())
        if (v.get() == record) held = v;
    if (held) bundles.RemoveByValue(held);
}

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
    auto prev = std::move(Run().initAction);
    // Wraps the earlier action instead of replacing it: after adding A and then B, A runs before
    // B. One added after a successful Init is only stored, because Init then returns early.
    Run().initAction = [prev, action] {
        if (prev) prev();
        action();
    };
}

void BundleManager::OnInitFail(std::function<void()> action) {
    if (!action) return;
    auto prev = std::move(Run().initFailAction);
    Run().initFailAction = [prev, action] {
        if (prev) prev();
        action();
    };
}

std::optional<std::vector<std::string>> BundleManager::LoadMainManifest(bool IsStreaming, std::string& why) {
    auto& mainManifest = Run().mainManifest;
    // The first list read is kept and answers later calls whatever IsStreaming says; a failed read
    // is not kept, so the next call tries again.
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
    // A bundle already in the table comes back with its reference count unchanged.
    if (auto found = Run().bundleDict.GetValueByKey(name)) return found;
    // The url only names the bundle in messages; reading uses the plain path built below.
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
    // Only a fully read bundle gets here, so a failed load leaves no entry and can be repeated.
    Run().bundleDict.Add(name, record);
    return record;
}

engine::AsyncOp BundleManager::Init() {
    if (Run().isInit) return engine::AsyncOp::done();
    std::string why;
    // Captures `why` by reference, so it reports the reason written by whichever step failed.
    auto fail = [&] {
        if (auto& failed = Run().initFailAction) failed();
        return engine::AsyncOp::failed(why);
    };
    auto names = LoadMainManifest(true, why);
    if (!names) return fail();
    // Stops at the first failure. Bundles loaded so far stay in the table, and a repeated Init
    // finds them there.
    for (const std::string& name : *names)
        if (!LoadBundle(name, true, why)) return fail();
    // Set before the action runs, so an action that calls Init again gets a finished operation at
    // once.
    Run().isInit = true;
    if (auto& done = Run().initAction) done();
    return engine::AsyncOp::done();
}

engine::AsyncOp BundleManager::LoadScene(std::string_view bundleName, std::string_view sceneName) {
    std::string why;
    auto record = LoadBundle(bundleName, true, why);
    if (!record) return engine::AsyncOp::failed(why);
    std::shared_ptr<const AssetBundle> b = record->sharedBundle();
    // A record whose bundle was already released gives null here and is reported like a missing
    // scene.
    const engine::BundleEntry* entry = b ? b->bundle.find(sceneName) : nullptr;
    if (!entry)
        return engine::AsyncOp::failed("scene " + std::string(sceneName) + " is not in bundle " +
                                       std::string(bundleName));
    // The load reads the entry found here (the bundle is kept until it has).
    return engine::SceneManager::get().loadScene(
        sceneName, [b, entry](std::string_view, std::string& why) { return ReadScene(*b, *entry, why); });
}

bool BundleManager::Unload(std::string_view bundleName) {
    // This copy keeps the record alive while its own Unload takes it out of the table. True means
    // the bundle was found, even if references remain.
    auto record = Run().bundleDict.GetValueByKey(std::string(bundleName));
    if (!record) return false;
    record->Unload();
    return true;
}
