/*
 * Saves linked GL programs to disk and restores them, so that a later start can skip compiling.
 * store() writes a header (magic, version, source key, renderer and driver strings, binary format)
 * followed by the driver's bytes; load() reads the same fields in the same order and gives up at
 * the first that differs. A return of 0 from load() means that the caller has to build the program
 * itself. Both do nothing while no folder is set or the driver offers no binary format.
 */
#include "engine/render/ProgramCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"
#include "engine/resources/BoundedFile.h"
#include "engine/resources/ByteStream.h"

namespace engine {
namespace {

constexpr uint32_t kMagic = 0x53485042u;  // "SHPB"
// load() refuses a file with another number, so a change to the order or size of the fields
// written by store() needs a new value here.
constexpr uint32_t kVersion = 1;
constexpr FileKind kProgramBinary{"program binary", 16u << 20};

/// The source texts' key: a hash of each and their lengths.
struct SourceKey {
    uint64_t vertexHash, fragmentHash;
    uint64_t vertexLength, fragmentLength;
    friend bool operator==(const SourceKey&, const SourceKey&) = default;
};
// A hash that comes out differently in another build of the program costs a refusal and a rebuild,
// nothing more.
SourceKey keyOf(std::string_view vertex, std::string_view fragment) {
    std::hash<std::string_view> h;
    return {h(vertex), h(fragment), vertex.size(), fragment.size()};
}

std::string glString(GLenum what) {
    const auto* s = reinterpret_cast<const char*>(glGetString(what));
    return s ? s : "";
}

bool binariesOffered() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

ProgramCache& ProgramCache::get() {
    static ProgramCache cache;
    return cache;
}

void ProgramCache::setFolder(std::string folder) {
    // The figures and the one-time warning start afresh, so a new folder that cannot be written is
    // reported again.
    m_folder = std::move(folder);
    m_figures = {};
    m_warned = false;
}

std::string ProgramCache::pathOf(std::string_view name) const { return m_folder + "/" + std::string(name) + ".bin"; }

unsigned ProgramCache::load(std::string_view name, std::string_view vertex, std::string_view fragment) {
    if (m_folder.empty() || !binariesOffered()) return 0;
    const std::string path = pathOf(name);
    FileRead file = readBoundedFile(path, kProgramBinary);
    if (!file.ok()) {
        // No file is the normal state before the first store() and stays silent. Neither this case
        // nor a failed read counts as refused.
        if (!file.missing) log::info("shaders: " + file.error + "; the program is built");
        return 0;
    }
    ByteReader r(*file.bytes);
    uint32_t magic = 0, version = 0, format = 0;
    SourceKey key{};
    std::string renderer, driverVersion;
    // The chain stops at the first mismatch, so a later field is read only after the earlier ones
    // fitted. The bytes left after the format are the binary itself and must not be empty.
    const bool fits = r.get(magic) && magic == kMagic && r.get(version) && version == kVersion && r.get(key) &&
                      key == keyOf(vertex, fragment) && r.text(renderer) && renderer == glString(GL_RENDERER) &&
                      r.text(driverVersion) && driverVersion == glString(GL_VERSION) && r.get(format) &&
                      !r.rest().empty();
    GLuint program = 0;
    if (fits) {
        program = glCreateProgram();
        glProgramBinary(program, format, r.rest().data(), static_cast<GLsizei>(r.rest().size()));
        GLint ok = 0;
        // The driver may reject a binary even when its strings match, and the link status is where
        // that shows.
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A binary of another build, another driver, or that the driver turned down: built again.
    while (glGetError() != GL_NO_ERROR) {}
    if (!program) {
        ++m_figures.refused;
        std::error_code ec;
        std::filesystem::remove(path, ec);
        log::info("shaders: the kept binary of '" + std::string(name) + "' does not fit; the program is built");
        return 0;
    }
    ++m_figures.loaded;
    return program;
}

void ProgramCache::store(std::string_view name, std::string_view vertex, std::string_view fragment, unsigned id) {
    if (m_folder.empty() || !binariesOffered()) return;
    GLint length = 0;
    glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<unsigned char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(id, length, &written, &format, binary.data());
    // The driver reports how many bytes it really wrote; that count, not the buffer's length, goes
    // into the file.
    if (written <= 0) return;
    ByteWriter w;
    w.put(kMagic);
    w.put(kVersion);
    w.put(keyOf(vertex, fragment));
    w.text(glString(GL_RENDERER));
    w.text(glString(GL_VERSION));
    w.put(static_cast<uint32_t>(format));
    w.bytes(binary.data(), static_cast<size_t>(written));
    // Whole or not at all: a crash mid-write leaves the old file or none, never half of one.
    const std::string path = pathOf(name), tmp = path + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    bool ok = false;
    {
        // The inner block closes the stream before the rename below, and flush() brings a write
        // error out while it can still be seen in ok.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        ok = out && out.write(w.out().data(), static_cast<std::streamsize>(w.out().size())) && out.flush();
    }
    // The rename sets or clears ec itself, so an earlier error from create_directories() does not
    // count once the file was written.
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        if (!m_warned) log::warning("shaders: cannot keep the programs' binaries in " + m_folder);
        m_warned = true;
        return;
    }
    ++m_figures.stored;
}

}  // namespace engine
