#pragma once
// How a vertex struct's fields reach the shaders' attributes, said once per struct: the renderer
// points every vertex array of that struct through the same table. Internal to engine/render
// (GL current, main thread).
#include <cstddef>

namespace engine {

struct VertexAttribute {
    enum class Kind { Float, NormalisedBytes };
    unsigned index;  ///< the shader's attribute location
    int components;  ///< 1..4
    Kind kind;
    size_t offset;  ///< of the field in the vertex struct
};

/// A vertex struct's attributes and its size.
struct VertexLayout {
    const VertexAttribute* attributes;
    int count;
    int stride;
};

/// The primitive and code-filled meshes' vertex (MeshVertex) and the models' (ModelVertex).
const VertexLayout& meshVertexLayout();
const VertexLayout& modelVertexLayout();

/// Enables the layout's attributes on the bound vertex array, reading the bound array buffer.
void pointAttributes(const VertexLayout& layout);
/// Enables attributes `first` .. `first + count - 1` of the bound vertex array as per-instance
/// ones (advanced once an instance), to be pointed later.
void enableInstanceAttributes(unsigned first, unsigned count);

}  // namespace engine
