/*
 * Builds a new indexed mesh from the parts of the given triangles that lie inside a rectangle.
 * Triangles wholly inside are copied as they are; the others are cut against the four sides in
 * turn, each cut reading one polygon and writing the other, and what remains goes out as a fan.
 * Nothing is kept between calls.
 */
#include "platform/backend/triangle_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace el::backend {
namespace {

// A triangle cut by four edges has at most seven corners.
using Polygon = std::vector<Vertex>;

// Position, colour and texture coordinate share one t, so a new corner carries the values the edge
// had at that point.
Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)},
            {mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y)}};
}

// Keeps the part of `in` where side(p) >= 0; side is linear along an edge.
template <typename Side>
void CutBy(const Polygon& in, Polygon& out, Side side) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vertex& a = in[i];
        // The index wraps, so the last corner pairs with the first and closes the polygon. An
        // empty input stays empty.
        const Vertex& b = in[(i + 1) % in.size()];
        float sa = side(a.position), sb = side(b.position);
        if (sa >= 0)
            out.push_back(a);
        // The edge crosses the line, so a corner is added there. With sa = -2 and sb = 6, t is -2
        // / -8 = 0.25, a quarter of the way from a. One value is negative and the other is not, so
        // the divisor cannot be zero.
        if ((sa >= 0) != (sb >= 0))
            out.push_back(Lerp(a, b, sa / (sa - sb)));
    }
}

bool Finite(const Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y);
}

bool Inside(const Vertex& v, const RectF& r) {
    return v.position.x >= r.x && v.position.x <= r.Right() && v.position.y >= r.y &&
           v.position.y <= r.Bottom();
}

}  // namespace

TriangleMesh ClipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, const RectF& area,
                           int* dropped) {
    TriangleMesh mesh;
    if (dropped)
        *dropped = 0;
    if (area.w <= 0 || area.h <= 0)
        return mesh;
    // Rounds down to whole triangles: 8 indices give 6, and the two left over are ignored without
    // counting as dropped.
    const std::size_t count = indices.empty() ? vertices.size() / 3 * 3 : indices.size() / 3 * 3;
    auto at = [&](std::size_t k) { return indices.empty() ? static_cast<int>(k) : indices[k]; };
    // Original vertices are copied once, on first use, so shared corners stay shared.
    std::vector<int> copied(vertices.size(), -1);
    Polygon poly, cut;
    poly.reserve(8);
    cut.reserve(8);
    for (std::size_t k = 0; k < count; k += 3) {
        std::array<int, 3> tri{at(k), at(k + 1), at(k + 2)};
        bool valid = true;
        // The range tests come before Finite, because && stops there and vertices[i] is then never
        // read with a bad index.
        for (int i : tri)
            valid = valid && i >= 0 && static_cast<std::size_t>(i) < vertices.size() && Finite(vertices[i]);
        if (!valid) {
            if (dropped)
                ++*dropped;
            continue;
        }
        if (Inside(vertices[tri[0]], area) && Inside(vertices[tri[1]], area) &&
            Inside(vertices[tri[2]], area)) {
            for (int i : tri) {
                if (copied[i] < 0) {
                    copied[i] = static_cast<int>(mesh.vertices.size());
                    mesh.vertices.push_back(vertices[i]);
                }
                mesh.indices.push_back(copied[i]);
            }
            continue;
        }
        poly.assign({vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]});
        CutBy(poly, cut, [&](Vec2 p) { return p.x - area.x; });
        CutBy(cut, poly, [&](Vec2 p) { return area.Right() - p.x; });
        CutBy(poly, cut, [&](Vec2 p) { return p.y - area.y; });
        CutBy(cut, poly, [&](Vec2 p) { return area.Bottom() - p.y; });
        // Nothing visible remains of this triangle. It was well formed, so it is not counted in
        // `dropped`.
        if (poly.size() < 3)
            continue;
        // Rounding in the cuts may leave a corner a hair outside.
        for (Vertex& v : poly) {
            v.position.x = std::clamp(v.position.x, area.x, area.Right());
            v.position.y = std::clamp(v.position.y, area.y, area.Bottom());
        }
        // A fan over the convex remainder.
        const int base = static_cast<int>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), poly.begin(), poly.end());
        // Five corners with base 10 give (10,11,12), (10,12,13) and (10,13,14). Cut corners belong
        // to this triangle alone and are not entered in `copied`.
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
            mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
    }
    return mesh;
}

}  // namespace el::backend
