#pragma once
// A request for a local file, the way the game reads files of its read-only data folder
// (the debug-mode file). Completes at once here; callers wait on `op()` all the same, so a
// platform where it takes time (an Android asset read) needs no change in the game.
#include <string>

#include "engine/resources/BoundedFile.h"
#include "engine/time/AsyncOp.h"

namespace engine {

class FileRequest {
public:
    /// Reads the file as `kind` allows (a regular file, bounded in size).
    static FileRequest get(const std::string& path, const FileKind& kind = filekind::Resource);

    const AsyncOp& op() const { return m_op; }
    bool isError() const { return !m_op.ok(); }
    const std::string& text() const { return m_body; }
    const std::string& error() const { return m_op.error(); }
    /// The file is not there at all (as opposed to there but refused).
    bool missing() const { return m_missing; }

private:
    AsyncOp m_op;
    std::string m_body;
    bool m_missing = false;
};

}  // namespace engine
