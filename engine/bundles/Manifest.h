#pragma once
// The manifest: a plain (not scrambled) bundle file named "ABundles", in the bundle folder of
// the same name, with one entry "AssetBundleManifest" whose data is the JSON text
// {"bundles": ["level.scene", ...]} - every other bundle the game loads at launch, in order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kBundleFolderName = "ABundles";
inline constexpr std::string_view kManifestBundleName = "ABundles";
inline constexpr std::string_view kManifestEntryName = "AssetBundleManifest";

/// The bundle names a manifest lists, or why it could not be read.
struct ManifestReadResult {
    std::optional<std::vector<std::string>> bundleNames;
    std::string error;

    bool ok() const { return bundleNames.has_value(); }
    explicit operator bool() const { return ok(); }
};

/// The manifest bundle file listing these bundles. Throws std::invalid_argument on an unsafe
/// or repeated name, or the manifest's own name.
std::vector<std::uint8_t> writeManifest(const std::vector<std::string>& bundleNames);

/// Reads the manifest bundle file's bytes. Fails, with the reason, when they are not a bundle,
/// hold no "AssetBundleManifest" entry, its JSON is bad or not {"bundles": [names]}, or a name
/// is unsafe, repeated or the manifest itself.
ManifestReadResult readManifest(std::span<const std::uint8_t> bytes);

}  // namespace engine
