#pragma once
// Our content bundle file: named entries of bytes (a scene's JSON text, a manifest, ...),
// each with a CRC-32, read from memory. Little-endian throughout:
//
//   header   magic "SHBUNDLE" (8 bytes), format version (u32, = 1), entry count (u32)
//   table    per entry: name length (u16), name bytes, data size (u64), CRC-32 (u32)
//   data     the entries' bytes back to back, in table order, and nothing after them
//
// An entry's CRC-32 covers its name followed by its data, so a damaged name is caught as
// well as damaged data. Bundle files come from outside the program: reading never trusts a
// size or count from the file, never reads out of bounds, and reports what is wrong as text
// instead of throwing. Entry names are safe names (SafeName.h) and unique in a file.
//
// This is the plain file; the game's level bundles are stored scrambled (Scramble.h) and
// must be unscrambled before readBundle.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char kBundleMagic[8] = {'S', 'H', 'B', 'U', 'N', 'D', 'L', 'E'};
inline constexpr std::uint32_t kBundleFormatVersion = 1;

struct BundleEntry {
    std::string name;
    std::vector<std::uint8_t> data;

    /// The data seen as text (scenes and the manifest are stored as JSON text).
    std::string_view text() const { return {reinterpret_cast<const char*>(data.data()), data.size()}; }
};

/// The entries of one bundle file, in file order, found by name.
class Bundle {
public:
    Bundle() = default;
    /// Throws std::invalid_argument when a name is unsafe or repeated: callers build these
    /// from their own data, so that is a programming error.
    explicit Bundle(std::vector<BundleEntry> entries);

    /// The entry with this name, or nullptr.
    const BundleEntry* find(std::string_view name) const;
    /// Every entry name, in file order.
    std::vector<std::string> names() const;
    const std::vector<BundleEntry>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<BundleEntry> m_entries;
    std::map<std::string, std::size_t, std::less<>> m_index;
};

/// A bundle, or why the bytes are not one.
struct BundleReadResult {
    std::optional<Bundle> bundle;
    std::string error;

    bool ok() const { return bundle.has_value(); }
    explicit operator bool() const { return ok(); }
};

/// The file bytes for these entries. Throws std::invalid_argument on an unsafe or repeated
/// name or more entries than the format holds.
std::vector<std::uint8_t> writeBundle(const std::vector<BundleEntry>& entries);

/// Reads a plain (unscrambled) bundle file from memory. Fails, with the reason, on a file
/// that is truncated, not a bundle (bad magic), of another format version, has entry data
/// running past its end, a checksum mismatch, a repeated or unsafe entry name, or bytes after
/// its last entry.
BundleReadResult readBundle(std::span<const std::uint8_t> bytes);

}  // namespace engine
