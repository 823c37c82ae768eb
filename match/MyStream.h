#pragma once
// Bundle files other than the manifest are stored scrambled; this reads and writes them with
// the scramble applied, and scrambles byte arrays in place.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class MyStream {
public:
    /// Scrambles (and, applied again, unscrambles) the array in place.
    static void WriteData(std::span<uint8_t> array);
    /// Reads a bundle file (a regular file of bounded size) and unscrambles it; on failure
    /// nothing, with the reason in `why` when given.
    static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, std::string* why = nullptr);
    /// Writes the bytes scrambled (through a temporary file, so a crash leaves the old file).
    static bool WriteAll(const std::string& path, std::vector<uint8_t> bytes);
};
