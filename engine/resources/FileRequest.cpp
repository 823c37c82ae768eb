#include "engine/resources/FileRequest.h"

#include "engine/resources/Resources.h"

namespace engine {

FileRequest FileRequest::get(const std::string& path) {
    FileRequest r;
    if (auto text = readFileText(path)) {
        r.m_body = std::move(*text);
        r.m_op.succeed();
    } else {
        r.m_op.fail("cannot read " + path);
    }
    return r;
}

}  // namespace engine
