/*
 * Checks the bundle format from both sides: what the writer makes must read back the same, and a
 * damaged or forged file must be refused with an exact message. Good files come from the writer
 * and are then cut, flipped or extended. Tables the writer refuses to make are built byte by byte.
 * The reader reports bad input through its error text, while the writer and the Bundle constructor
 * throw, since bad names there are the caller's mistake.
 */
#include "engine/bundles/BundleFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bundles/Scramble.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

constexpr std::string_view kLevel1 = R"({"name":"level1","objects":[]})";
// Where the sample's table ends and its data starts: the header and three rows of
// 2 + name + 8 + 4 bytes ("level1", "empty", "binary").
constexpr std::size_t kSampleDataStart = 16 + 20 + 19 + 20;

// The three entries cover text, no data at all, and bytes that are not text, zeros included. Their
// names and order fix kSampleDataStart and the byte counts in the truncation messages, so change
// them together.
std::vector<engine::BundleEntry> sampleEntries() {
    return {
        {"level1", bytesOf(kLevel1)},
        {"empty", {}},
        {"binary", {0x00, 0xFF, 0x00, 0x5A, 0x10}},
    };
}

// Bundle bytes written field by field, to forge tables the writer would never produce.
class RawBundle {
public:
    // The count is just what the header claims. It is not tied to the rows added later, which is
    // how a table can promise more entries than it holds.
    explicit RawBundle(std::uint32_t count, std::uint32_t version = engine::kBundleFormatVersion) {
        m_bytes.assign(std::begin(engine::kBundleMagic), std::end(engine::kBundleMagic));
        put(version, 4);
        put(count, 4);
    }
    // The size is a claim too: no data is added for it. The checksum stays 0 unless given, so the
    // cases built this way expect an error that is found before checksums are compared.
    RawBundle& row(std::string_view name, std::uint64_t size, std::uint32_t crc = 0) {
        put(name.size(), 2);
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        put(size, 8);
        put(crc, 4);
        return *this;
    }
    RawBundle& data(std::size_t n) {
        m_bytes.resize(m_bytes.size() + n, 'x');
        return *this;
    }
    // Writes a bare number, used as a name length with no name behind it.
    RawBundle& u16(std::uint16_t v) {
        put(v, 2);
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    void put(std::uint64_t v, int n) {
        // Low byte first: 258 in two bytes becomes 2, 1. With n at most 8 the shift stays at 56 or
        // below, within the 64-bit value.
        for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    Bytes m_bytes;
};

TEST(BundleFile, RoundTripKeepsEntriesInOrderAndFindsThemByName) {
    const auto entries = sampleEntries();
    const Bytes file = engine::writeBundle(entries);
    const engine::BundleReadResult read = engine::readBundle(file);
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(read.error.empty());

    const engine::Bundle& bundle = *read.bundle;
    EXPECT_EQ(bundle.names(), (std::vector<std::string>{"level1", "empty", "binary"}));
    ASSERT_EQ(bundle.size(), entries.size());
    for (const auto& e : entries) {
        const engine::BundleEntry* found = bundle.find(e.name);
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->data, e.data) << e.name;
    }
    EXPECT_EQ(bundle.find("level1")->text(), kLevel1);
    EXPECT_EQ(bundle.find("level2"), nullptr);
    EXPECT_EQ(bundle.find(""), nullptr);

    // A bundle without entries is a valid file, and reading it is a success with an empty bundle,
    // not an error.
    const auto none = engine::readBundle(engine::writeBundle({}));
    ASSERT_TRUE(none) << none.error;
    EXPECT_TRUE(none.bundle->empty());
}

TEST(BundleFile, LayoutIsTheDocumentedLittleEndianOne) {
    const Bytes file = engine::writeBundle({{"ab", {1, 2, 3}}});
    const Bytes head = {'S', 'H', 'B', 'U', 'N', 'D', 'L', 'E', 1, 0, 0, 0, 1, 0,
                        0,   0,   2,   0,   'a', 'b', 3,   0,   0, 0, 0, 0, 0, 0};
    // The 28 bytes of head are followed by a 4-byte checksum and 3 bytes of data, 35 in all. The
    // checksum is left out of the comparison; head and data are compared on either side of it.
    ASSERT_EQ(file.size(), head.size() + 4 + 3);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + head.size()), head);
    EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes{1, 2, 3}));
}

TEST(BundleFile, ScrambledFileReadsOnlyAfterUnscrambling) {
    // The way the game opens a level bundle: file bytes, scramble in place, read.
    Bytes file = engine::writeBundle(sampleEntries());
    engine::scramble(file);
    EXPECT_EQ(engine::readBundle(file).error, "not a bundle (bad magic)");
    // Scrambling is its own inverse, so the same call a second time restores the file.
    engine::scramble(file);
    EXPECT_TRUE(engine::readBundle(file));
}

TEST(BundleFile, EveryTruncationIsRefused) {
    const Bytes file = engine::writeBundle(sampleEntries());
    // Stops one short of the full size, since the whole file is valid. Each shorter prefix must
    // fail, including those that end exactly between two parts of the file.
    for (std::size_t n = 0; n < file.size(); ++n) {
        const auto read = engine::readBundle(std::span(file).first(n));
        EXPECT_FALSE(read) << "cut at " << n;
        EXPECT_FALSE(read.error.empty()) << "cut at " << n;
    }
    struct Case {
        std::size_t keep;
        std::string error;
    };
    const Case cases[] = {
        {0, "truncated: header needs 16 bytes, file has 0"},
        {5, "truncated: header needs 16 bytes, file has 5"},
        {15, "truncated: header needs 16 bytes, file has 15"},
        // Three rows of at least 14 bytes each after the 16-byte header.
        {16, "truncated: table needs at least 58 bytes, file has 16"},
        // The first row's name is known: 18 + "level1" + 12, and two more rows of 14.
        {60, "truncated: table needs at least 64 bytes, file has 60"},
        // In the second row: 38 + "empty" + 12, and one more row.
        {66, "truncated: table needs at least 69 bytes, file has 66"},
        // In the last row: the table ends at kSampleDataStart.
        {70, "truncated: table needs at least 75 bytes, file has 70"},
        {file.size() - 1, "entry 'binary' runs past the end: 5 bytes at offset " + std::to_string(file.size() - 5) +
                              ", file has " + std::to_string(file.size() - 1)},
    };
    for (const Case& c : cases) {
        // The smallest possible table size grows as the reader learns the name lengths, so the
        // message depends on how far the cut lets it get.
        EXPECT_EQ(engine::readBundle(std::span(file).first(c.keep)).error, c.error) << "cut at " << c.keep;
    }
}

TEST(BundleFile, EverySingleByteCorruptionIsRefused) {
    // Header, table (names included) and data: no changed byte may go unnoticed.
    const Bytes file = engine::writeBundle(sampleEntries());
    for (std::size_t i = 0; i < file.size(); ++i) {
        // The lowest bit, the highest bit and all bits. XOR with a value other than zero always
        // changes the byte, so no round tests an intact file. The first name's 'l' with its lowest
        // bit flipped gives "mevel1", a perfectly good name, so a checksum over the data alone
        // would not be enough.
        for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes bad = file;
            bad[i] ^= flip;
            EXPECT_FALSE(engine::readBundle(bad)) << "byte " << i << " ^ " << int(flip);
        }
    }
}

TEST(BundleFile, HostileFilesAreRefusedWithTheirReason) {
    const Bytes good = engine::writeBundle(sampleEntries());
    Bytes flippedData = good;
    // Turns the 'a' of "name" into 'A'. The text is still valid JSON of the same length, so
    // nothing but the checksum can notice.
    flippedData[kSampleDataStart + 3] ^= 0x20;  // inside level1's JSON text
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes badMagic = good;
    badMagic[2] = 'X';
    constexpr std::uint64_t kMax = ~std::uint64_t{0};

    struct Case {
        const char* what;
        Bytes bytes;
        std::string error;
    };
    // The order of the reader's checks shows here. The two bytes "{}" are called bad magic and not
    // truncated, because they already differ from the magic, while a short but matching start is
    // called truncated. The huge count needs 16 + 14 * 4294967295 bytes, which does not fit in 32
    // bits, and the huge name length needs 16 + 2 + 65535 + 12 = 65565.
    const Case cases[] = {
        {"flipped data byte", flippedData, "checksum mismatch in entry 'level1'"},
        {"trailing garbage", trailing, "trailing garbage: 1 bytes after the last entry"},
        {"bad magic", badMagic, "not a bundle (bad magic)"},
        {"short and not a bundle", bytesOf("{}"), "not a bundle (bad magic)"},
        {"other version", RawBundle(0, 2).bytes(), "unsupported bundle format version 2 (this build reads version 1)"},
        {"huge count", RawBundle(0xFFFFFFFF).bytes(), "truncated: table needs at least 60129542146 bytes, file has 16"},
        {"huge name length", RawBundle(1).u16(0xFFFF).data(12).bytes(),
         "truncated: table needs at least 65565 bytes, file has 30"},
        {"huge size", RawBundle(1).row("a", kMax).data(10).bytes(),
         "entry 'a' runs past the end: 18446744073709551615 bytes at offset 31, file has 41"},
        // A naive running sum of these sizes wraps to 4 and would pass a bounds check.
        {"sizes that wrap", RawBundle(2).row("a", kMax - 5).row("b", 10).data(4).bytes(),
         "entry 'a' runs past the end: 18446744073709551610 bytes at offset 46, file has 50"},
        {"duplicate names", RawBundle(2).row("a", 0).row("a", 0).bytes(), "duplicate entry name 'a'"},
        {"name leaving the folder", RawBundle(1).row("../x", 0).bytes(),
         "table entry 1 of 1: name '../x' leaves its folder"},
        {"empty name", RawBundle(2).row("ok", 0).row("", 0).bytes(), "table entry 2 of 2: name '' is empty"},
        {"control byte in name", RawBundle(1).row(std::string_view("a\0b", 3), 0).bytes(),
         "table entry 1 of 1: name 'a\\x00b' holds a control character"},
    };
    for (const Case& c : cases) {
        const auto read = engine::readBundle(c.bytes);
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

TEST(BundleFile, WritingOrBuildingBadNamesIsAProgrammingError) {
    // In each list the last entry is the one that makes it bad, which is why the failure message
    // names it. The last list holds a name that is refused for its length.
    const std::vector<std::vector<engine::BundleEntry>> bad = {
        {{"../x", {}}},
        {{"", {}}},
        {{"a", {}}, {"a", {1}}},
        {{std::string(200, 'n'), {}}},
    };
    for (const auto& entries : bad) {
        EXPECT_THROW(engine::writeBundle(entries), std::invalid_argument) << entries.back().name;
        // The constructor has to refuse the same names as the writer, so a Bundle built in memory
        // cannot hold entries that could not be written.
        EXPECT_THROW((void)engine::Bundle{entries}, std::invalid_argument) << entries.back().name;
    }
}

}  // namespace
