#pragma once
// Linked programs kept in the driver's own binary form (glGetProgramBinary, OpenGL ES 3.0 core),
// one file a program in a folder of the data folder, so that a later launch neither compiles nor
// links them. A file is taken only when it was written for this very source text (its hash and
// length) by a driver of the same renderer and version strings, and when the driver accepts it;
// one that does not fit, does not read or is refused is built again and replaced. Without a
// folder, or where the driver offers no binary format (WebGL), nothing is kept.
//
// An engine registry: the app names the folder before the renderer's init; the render unit
// reads and writes it. Main thread, with the context current for load and store.
#include <string>
#include <string_view>

namespace engine {

class ProgramCache {
public:
    static ProgramCache& get();

    /// Where the files go (made when the first is written); empty: none are read or kept.
    void setFolder(std::string folder);
    const std::string& folder() const { return m_folder; }

    /// The program `name` linked from its kept binary, when one fits the texts the driver
    /// compiles (`vertex`, `fragment`); 0 when none does (a file that did not is removed).
    unsigned load(std::string_view name, std::string_view vertex, std::string_view fragment);
    /// Keeps the binary of the linked program `id` (asked to be retrievable before linking) as
    /// `name`'s. A folder that cannot be written keeps nothing, said once.
    void store(std::string_view name, std::string_view vertex, std::string_view fragment, unsigned id);

    /// What happened since the folder was set: programs linked from a kept binary, files
    /// refused (damaged, of another source or driver, or turned down by the driver), binaries
    /// written.
    struct Figures {
        int loaded = 0, refused = 0, stored = 0;
    };
    const Figures& figures() const { return m_figures; }

private:
    ProgramCache() = default;
    std::string pathOf(std::string_view name) const;

    std::string m_folder;
    Figures m_figures;
    bool m_warned = false;
};

}  // namespace engine
