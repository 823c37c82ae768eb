/*
 * Turns one bounded read into a request already settled on return; the body or the missing flag is
 * set before the operation.
 */
#include "engine/resources/FileRequest.h"

namespace engine {

FileRequest FileRequest::get(const std::string& path, const FileKind& kind) {
    FileRequest r;
    FileRead read = readBoundedFile(path, kind);
    if (read.ok()) {
        r.m_body = std::move(*read.bytes);
        r.m_op.succeed();
    } else {
        r.m_missing = read.missing;
        r.m_op.fail(read.error);
    }
    return r;
}

}  // namespace engine
