/*
 * Loads and saves bundle files through one self-inverse scramble, so the same call encodes on
 * write and decodes on read.
 */
#include "match/MyStream.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/bundles/Scramble.h"
#include "engine/resources/BoundedFile.h"

void MyStream::WriteData(std::span<uint8_t> array) { engine::scramble(array); }

std::optional<std::vector<uint8_t>> MyStream::ReadAll(const std::string& path, std::string* why) {
    engine::FileRead read = engine::readBoundedFile(path, engine::filekind::Bundle);
    if (!read.ok()) {
        if (why) *why = read.reason;
        return std::nullopt;
    }
    // Copied whole (element by element, a bundle's bytes were 2 % of a launch).
    std::vector<uint8_t> bytes(read.bytes->size());
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(bytes.data(), read.bytes->data(), bytes.size());
    WriteData(bytes);
    return bytes;
}

// Takes the bytes by value, so scrambling them in place leaves the caller's copy as it was.
bool MyStream::WriteAll(const std::string& path, std::vector<uint8_t> bytes) {
    WriteData(bytes);
    std::string tmp = path + ".tmp";
    {
        // The block ends the stream's life before the rename, so the file is closed by then.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}
