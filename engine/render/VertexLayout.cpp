/*
 * Describes two vertex structs as constant attribute tables and feeds them to GL: a layout
 * accessor wraps a table with its count and stride, and pointAttributes walks it for the bound
 * vertex array.
 */
#include "engine/render/VertexLayout.h"

#include <iterator>

#include "engine/render/Gl.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelGpu.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

namespace {
using K = VertexAttribute::Kind;

constexpr VertexAttribute kMesh[] = {
    {0, 4, K::Float, offsetof(MeshVertex, px)},
    {1, 3, K::Float, offsetof(MeshVertex, nx)},
    {2, 2, K::Float, offsetof(MeshVertex, u)},
};
// Locations come from named constants here, and the colour is four bytes rather than floats.
constexpr VertexAttribute kModel[] = {
    {kAttrPos, 3, K::Float, offsetof(ModelVertex, pos)},
    {kAttrNormal, 3, K::Float, offsetof(ModelVertex, normal)},
    {kAttrUv, 2, K::Float, offsetof(ModelVertex, uv)},
    {kAttrColor, 4, K::NormalisedBytes, offsetof(ModelVertex, color)},
};
}  // namespace

const VertexLayout& meshVertexLayout() {
    static const VertexLayout layout{kMesh, static_cast<int>(std::size(kMesh)), sizeof(MeshVertex)};
    return layout;
}

const VertexLayout& modelVertexLayout() {
    static const VertexLayout layout{kModel, static_cast<int>(std::size(kModel)), sizeof(ModelVertex)};
    return layout;
}

void pointAttributes(const VertexLayout& layout) {
    for (int i = 0; i < layout.count; ++i) {
        const VertexAttribute& a = layout.attributes[i];
        // Normalised bytes reach the shader as 0 to 1, so 255 reads as 1.0; floats pass through
        // unchanged.
        const bool bytes = a.kind == K::NormalisedBytes;
        glEnableVertexAttribArray(a.index);
        // The offset travels as a pointer but counts bytes into the bound array buffer.
        glVertexAttribPointer(a.index, a.components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes ? GL_TRUE : GL_FALSE,
                              layout.stride, reinterpret_cast<void*>(a.offset));
    }
}

// With first 4 and count 3, locations 4, 5 and 6 are set; a count of 0 touches none.
void enableInstanceAttributes(unsigned first, unsigned count) {
    for (GLuint a = first; a < first + count; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

}  // namespace engine
