/*
 * Writes named byte entries into one flat file and reads them back. No offsets are stored: an
 * entry's place follows from the sizes of those before it, so both directions must keep the data
 * in table order. The reader finishes the whole table before it takes any data, then checks each
 * entry against its row. Bad names make the writer and the Bundle constructor throw, while the
 * reader returns a reason.
 */
#include "engine/bundles/BundleFile.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

#include "engine/bundles/Checksum.h"
#include "engine/bundles/SafeName.h"

namespace engine {

namespace {

// 8 + 4 + 4 = 16 bytes: magic, version and entry count.
constexpr std::size_t kHeaderSize = sizeof(kBundleMagic) + 4 + 4;
// Name length, data size and checksum: the least one table row takes (with an empty name).
constexpr std::size_t kRowFixedSize = 2 + 8 + 4;

// The name's CRC is the starting value for the data's, which gives one CRC over the two joined.
// Writer and reader both go through here, so they agree on the order.
std::uint32_t entryChecksum(std::string_view name, std::span<const std::uint8_t> data) {
    const auto* n = reinterpret_cast<const std::uint8_t*>(name.data());
    return crc32(data, crc32({n, name.size()}));
}

// Lowest byte first: 258 in 2 bytes becomes 02 01. Bits above the asked width are dropped.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads fields from the front of the file; callers check `left()` before each read.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t pos() const { return m_pos; }
    std::size_t left() const { return m_bytes.size() - m_pos; }

    std::uint64_t number(int bytes) {
        std::uint64_t value = 0;
        // Each byte is widened to 64 bits before the shift, which reaches 56 for an 8-byte field,
        // more than an int can take.
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{m_bytes[m_pos + i]} << (8 * i);
        m_pos += static_cast<std::size_t>(bytes);
        return value;
    }
    // Returns a view into the file's bytes, not a copy, so it lasts only as long as they do.
    std::span<const std::uint8_t> take(std::size_t n) {
        auto piece = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return piece;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// A row waits here until the data is reached; its size is the file's claim, not yet held against
// the file's length.
struct TableRow {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t checksum = 0;
};

BundleReadResult failure(std::string why) { return {std::nullopt, std::move(why)}; }

// The figure is a lower bound, since rows not yet read are counted as having empty names.
std::string truncatedTable(std::uint64_t needs, std::size_t has) {
    return "truncated: table needs at least " + std::to_string(needs) + " bytes, file has " + std::to_string(has);
}

}  // namespace

Bundle::Bundle(std::vector<BundleEntry> entries) : m_entries(std::move(entries)) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::string& name = m_entries[i].name;
        if (std::string why = unsafeNameReason(name); !why.empty()) {
            throw std::invalid_argument("bundle entry name " + quotedName(name) + " " + why);
        }
        // The index holds positions rather than pointers, so it stays right when the bundle is
        // copied or moved.
        if (!m_index.emplace(name, i).second) {
            throw std::invalid_argument("duplicate bundle entry name " + quotedName(name));
        }
    }
}

const BundleEntry* Bundle::find(std::string_view name) const {
    auto it = m_index.find(name);
    // The result points into m_entries and is good only while this bundle lives and is not
    // assigned to.
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

std::vector<std::string> Bundle::names() const {
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (const BundleEntry& e : m_entries) out.push_back(e.name);
    return out;
}

std::vector<std::uint8_t> writeBundle(const std::vector<BundleEntry>& entries) {
    if (entries.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::invalid_argument("too many bundle entries");
    }
    std::set<std::string_view> seen;
    // The total serves to reserve the output once. One entry named "a" with 3 data bytes comes to
    // 16 + 14 + 1 + 3 = 34.
    std::size_t total = kHeaderSize;
    for (const BundleEntry& e : entries) {
        if (std::string why = unsafeNameReason(e.name); !why.empty()) {
            throw std::invalid_argument("bundle entry name " + quotedName(e.name) + " " + why);
        }
        if (!seen.insert(e.name).second) {
            throw std::invalid_argument("duplicate bundle entry name " + quotedName(e.name));
        }
        total += kRowFixedSize + e.name.size() + e.data.size();
    }

    std::vector<std::uint8_t> out(std::begin(kBundleMagic), std::end(kBundleMagic));
    out.reserve(total);
    putLittleEndian(out, kBundleFormatVersion, 4);
    putLittleEndian(out, entries.size(), 4);
    for (const BundleEntry& e : entries) {
        putLittleEndian(out, e.name.size(), 2);
        out.insert(out.end(), e.name.begin(), e.name.end());
        putLittleEndian(out, e.data.size(), 8);
        putLittleEndian(out, entryChecksum(e.name, e.data), 4);
    }
    for (const BundleEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
    return out;
}

BundleReadResult readBundle(std::span<const std::uint8_t> bytes) {
    const std::size_t fileSize = bytes.size();
    // A file shorter than the magic is compared by the bytes it has: "SHB" goes on to be reported
    // as truncated, "XYZ" as not a bundle. An empty file has nothing that differs, so it counts as
    // truncated.
    const std::size_t magicBytes = std::min(fileSize, sizeof(kBundleMagic));
    if (!std::equal(bytes.begin(), bytes.begin() + magicBytes, std::begin(kBundleMagic),
                    [](std::uint8_t b, char m) { return b == static_cast<std::uint8_t>(m); })) {
        return failure("not a bundle (bad magic)");
    }
    if (fileSize < kHeaderSize) {
        return failure("truncated: header needs " + std::to_string(kHeaderSize) + " bytes, file has " +
                       std::to_string(fileSize));
    }

    ByteReader in(bytes);
    in.take(sizeof(kBundleMagic));
    const auto version = static_cast<std::uint32_t>(in.number(4));
    if (version != kBundleFormatVersion) {
        return failure("unsupported bundle format version " + std::to_string(version) + " (this build reads version " +
                       std::to_string(kBundleFormatVersion) + ")");
    }
    const auto count = static_cast<std::uint32_t>(in.number(4));

    // Every row takes at least kRowFixedSize bytes; checking that first keeps a hostile count
    // from making us reserve gigabytes. 64-bit arithmetic: count * 14 cannot overflow.
    std::uint64_t rowsLeft = count;
    // Adds the bytes already read, the rest of the current row and the least that later rows take.
    // With a count of 3 just after the header that is 16 + 0 + 3 * 14 = 58. rowsLeft is captured
    // by reference, so each call sees its current value.
    auto tableNeeds = [&](std::uint64_t moreForThisRow) {
        return std::uint64_t{in.pos()} + moreForThisRow + rowsLeft * kRowFixedSize;
    };
    if (tableNeeds(0) > fileSize) return failure(truncatedTable(tableNeeds(0), fileSize));

    std::vector<TableRow> rows;
    rows.reserve(count);
    std::set<std::string, std::less<>> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The current row leaves the count before its own remainder is checked, or it would be
        // counted twice. Its two length bytes need no check of their own: the previous check
        // already set aside 14 bytes for this row.
        --rowsLeft;
        // The name length is in; the row still needs its name, data size and checksum.
        const auto nameLength = static_cast<std::size_t>(in.number(2));
        if (tableNeeds(nameLength + 8 + 4) > fileSize) {
            return failure(truncatedTable(tableNeeds(nameLength + 8 + 4), fileSize));
        }
        auto nameBytes = in.take(nameLength);
        TableRow row;
        row.name.assign(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
        if (std::string why = unsafeNameReason(row.name); !why.empty()) {
            return failure("table entry " + std::to_string(i + 1) + " of " + std::to_string(count) + ": name " +
                           quotedName(row.name) + " " + why);
        }
        if (!seen.insert(row.name).second) {
            return failure("duplicate entry name " + quotedName(row.name));
        }
        row.size = in.number(8);
        row.checksum = static_cast<std::uint32_t>(in.number(4));
        rows.push_back(std::move(row));
    }

    std::vector<BundleEntry> entries;
    entries.reserve(rows.size());
    for (TableRow& row : rows) {
        // Compared against what is left, never by adding sizes, so huge sizes cannot wrap.
        if (row.size > in.left()) {
            return failure("entry " + quotedName(row.name) + " runs past the end: " + std::to_string(row.size) +
                           " bytes at offset " + std::to_string(in.pos()) + ", file has " + std::to_string(fileSize));
        }
        // The cast loses nothing, as the size is now known to be at most in.left(), itself a
        // size_t.
        auto data = in.take(static_cast<std::size_t>(row.size));
        if (entryChecksum(row.name, data) != row.checksum) {
            return failure("checksum mismatch in entry " + quotedName(row.name));
        }
        // The data is copied out of the file only after its checksum has matched, so the bundle
        // does not depend on `bytes` afterwards.
        entries.push_back({std::move(row.name), {data.begin(), data.end()}});
    }
    if (in.left() != 0) {
        return failure("trailing garbage: " + std::to_string(in.left()) + " bytes after the last entry");
    }
    // The constructor throws on unsafe or repeated names, but the table loop has already turned
    // both away with a reason.
    return {Bundle(std::move(entries)), {}};
}

}  // namespace engine
