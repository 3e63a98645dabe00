#pragma once
// Cuts triangles to a rectangle. SDL's software renderer reads past its target when a textured
// triangle reaches beyond it, so every mesh is cut to what can be seen before it is drawn.
#include <span>
#include <vector>

#include "platform/backend/geometry.h"
#include "platform/backend/renderer.h"

namespace el::backend {

struct TriangleMesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;  // three per triangle
};

// `indices` empty means consecutive vertex triples. Triangles with an index out of range or a
// coordinate that is not finite are dropped (and counted in `dropped` when given). Colours and
// texture coordinates are interpolated where edges are cut, so the visible part looks the same.
TriangleMesh ClipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, const RectF& area,
                           int* dropped = nullptr);

}  // namespace el::backend
