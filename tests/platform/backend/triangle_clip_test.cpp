/*
 * Checks triangle clipping in two ways: on the mesh ClipTriangles returns, and on pixels read back
 * from a headless renderer. The mesh tests compare summed area with hand-worked values and use
 * vertices whose uv and colour grow linearly with position, so a wrongly interpolated cut corner
 * shows up as a mismatch. The pixel test turns a large textured quad about a point on the frame's
 * top edge and samples spots whose colour is known at any angle.
 */
#include "platform/backend/triangle_clip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

using namespace testing;

// Adds up half the absolute cross product of each index triple, so winding does not matter.
// Overlapping triangles count twice, which makes a badly split polygon show up as too much area.
// An empty mesh gives 0.
float MeshArea(const TriangleMesh& m) {
    float sum = 0;
    // Adding 2 to k, not taking 2 from the unsigned size, keeps an empty list from wrapping round
    // to a huge bound.
    for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        Vec2 a = m.vertices[m.indices[k]].position, b = m.vertices[m.indices[k + 1]].position,
             c = m.vertices[m.indices[k + 2]].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

// Texture coordinates that follow position, so cut corners can be checked against where they lie.
Vertex At(float x, float y) {
    // 400 is the side of the clip area in the mesh tests, so uv runs from 0 to 1 across it: (100,
    // 200) gets uv (0.25, 0.5) and red 0.25.
    return {{x, y}, Color{x / 400, y / 400, 1, 1}, {x / 400, y / 400}};
}

TEST(TriangleClip, CutsToTheAreaAndKeepsWhatLiesInside) {
    const RectF area{0, 0, 400, 400};
    struct Case {
        const char* name;
        std::vector<Vertex> tri;
        float area;
    };
    // The expected areas follow from the slanted side. Over the left edge it is x + y = 100,
    // leaving a right triangle with legs of 100 inside, area 5000. Over two edges it is x + y =
    // 200, giving 20000. Around the whole area it is x + y = 2000, beyond the far corner's sum of
    // 800, so the full square remains.
    const Case cases[] = {
        {"inside", {At(10, 10), At(200, 10), At(10, 200)}, 190 * 190 / 2.0f},
        {"over the left edge", {At(-100, 0), At(100, 0), At(-100, 200)}, 100 * 100 / 2.0f},
        {"over two edges", {At(-200, -200), At(400, -200), At(-200, 400)}, 200 * 200 / 2.0f},
        {"around the whole area", {At(-1000, -1000), At(3000, -1000), At(-1000, 3000)}, 400 * 400},
        {"wholly outside", {At(500, 500), At(600, 500), At(500, 600)}, 0},
    };
    for (const Case& c : cases) {
        // With an empty index list the three vertices are taken in order as one triangle.
        TriangleMesh m = ClipTriangles(c.tri, {}, area);
        EXPECT_NEAR(MeshArea(m), c.area, 0.5f) << c.name;
        for (const Vertex& v : m.vertices) {
            // A NaN position fails here too, since its comparisons are false.
            EXPECT_TRUE(v.position.x >= 0 && v.position.x <= 400 && v.position.y >= 0 && v.position.y <= 400)
                << c.name;
            EXPECT_NEAR(v.uv.x, v.position.x / 400, 1e-4f) << c.name;
            EXPECT_NEAR(v.uv.y, v.position.y / 400, 1e-4f) << c.name;
            EXPECT_NEAR(v.color.r, v.position.x / 400, 1e-4f) << c.name;
        }
    }
}

TEST(TriangleClip, SharedCornersStaySharedAndBadTrianglesAreDropped) {
    std::vector<Vertex> quad{At(10, 10), At(100, 10), At(100, 100), At(10, 100), At(NAN, 5)};
    // Two good triangles share the edge 0-2. The other three are bad in different ways: index 9 is
    // past the five vertices, vertex 4 has a NaN coordinate, and -1 is negative.
    std::vector<int> idx{0, 1, 2, 0, 2, 3, 0, 1, 9, 0, 1, 4, -1, 0, 1};
    int dropped = 0;
    TriangleMesh m = ClipTriangles(quad, idx, {0, 0, 400, 400}, &dropped);
    EXPECT_EQ(dropped, 3);
    // Corners 0 and 2 serve both triangles but appear once in the output, and the NaN vertex is
    // not carried over.
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.indices.size(), 6u);
    EXPECT_NEAR(MeshArea(m), 90 * 90, 0.5f);
    // An area without size leaves no triangles; the dropped counter may be left out.
    EXPECT_TRUE(ClipTriangles(quad, idx, {0, 0, 0, 0}).indices.empty());
}

// A turned 900-pixel picture half above the top of a 540x960 frame crashed the software renderer.
TEST(TriangleClip, TurnedBigPictureOverTheEdgeDrawsOnlyWhatShows) {
    auto backend = MakeHeadless(540, 960);
    ASSERT_TRUE(backend);
    Renderer& r = backend->renderer();
    Texture big = backend->textures().FromPixels(PixelImage(900, 900, {240, 200, 40, 255}));
    ASSERT_TRUE(big.valid());
    const Rgba8 bg{20, 30, 60, 255};
    // Turns the four corners about (cx, cy) and maps corner signs -1 and 1 to uv 0 and 1. A half
    // of 450 gives the 900-pixel side.
    auto quad = [](float cx, float cy, float half, float degrees) {
        float rad = degrees * static_cast<float>(M_PI) / 180, c = std::cos(rad), s = std::sin(rad);
        std::vector<Vertex> v;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : corners) {
            float x = k[0] * half, y = k[1] * half;
            v.push_back(
                {{cx + x * c - y * s, cy + x * s + y * c}, Color::White(), {(k[0] + 1) / 2, (k[1] + 1) / 2}});
        }
        return v;
    };
    const std::vector<int> idx{0, 1, 2, 0, 2, 3};
    for (float degrees = 0; degrees < 360; degrees += 15) {
        r.BeginFrame(Color::FromRgba8(bg.r, bg.g, bg.b));
        // At any angle the square covers a circle of radius 450 about (270, 0), so the pixel at y
        // 5 is always picture. Its corners reach at most 450 * sqrt(2), about 636, so y 900 is
        // always background.
        r.DrawGeometry(big, quad(270, 0, 450, degrees), idx);
        // Its centre sits on the top edge: the picture shows just below it, never far down.
        EXPECT_TRUE(Near(r.ReadPixels({270, 5, 1, 1}).At(0, 0), {240, 200, 40, 255})) << degrees;
        EXPECT_TRUE(Near(r.ReadPixels({270, 900, 1, 1}).At(0, 0), bg)) << degrees;
    }
    // Inside a clip only the clipped part is drawn.
    r.BeginFrame(Color::FromRgba8(bg.r, bg.g, bg.b));
    // The clip spans x 100 to 200 and y 0 to 100. The picture also covers x 50 and x 250 at y 50,
    // so background there can only come from the clip.
    r.PushClip({100, 0, 100, 100});
    r.DrawGeometry(big, quad(270, 0, 450, 30), idx);
    r.PopClip();
    EXPECT_TRUE(Near(r.ReadPixels({150, 50, 1, 1}).At(0, 0), {240, 200, 40, 255}));
    EXPECT_TRUE(Near(r.ReadPixels({250, 50, 1, 1}).At(0, 0), bg));
    EXPECT_TRUE(Near(r.ReadPixels({50, 50, 1, 1}).At(0, 0), bg));
}

}  // namespace
}  // namespace el::backend
