#include "match/MyStream.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/bundles/Scramble.h"

void MyStream::WriteData(std::span<uint8_t> array) { engine::scramble(array); }

std::optional<std::vector<uint8_t>> MyStream::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    WriteData(bytes);
    return bytes;
}

bool MyStream::WriteAll(const std::string& path, std::vector<uint8_t> bytes) {
    WriteData(bytes);
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}
