// The software renderer's scan conversion: triangles that share an edge, and the fan of a vision cone closed
// on itself, cover every pixel once, so a see-through colour over them shows no seams; pixels whose centres
// lie outside stay as they were.
#include <cmath>
#include <set>

#include "platform/render/MeshRenderer2D.h"
#include "support/RenderFixture.h"

using namespace eng;
using namespace rendertest;

namespace {

class PlatformRenderRaster : public RenderTest {
protected:
    MeshRenderer2D* Mesh(std::vector<Vec3> v, std::vector<int> tris) {
        auto* m = world.CreateObject("Mesh")->AddComponent<MeshRenderer2D>();
        m->color = {1, 1, 1, 0.5f};
        m->SetMesh(std::move(v), std::move(tris));
        return m;
    }
    // The red values seen inside the frame's pixels.
    std::set<int> Reds(int x0, int y0, int x1, int y1) const {
        std::set<int> r;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) r.insert(Pixel(x, y).r);
        return r;
    }
};

TEST_F(PlatformRenderRaster, SharedEdgesAndClosedFansCoverPixelsOnce) {
    struct Case {
        const char* what;
        bool fan;
    };
    Install();
    MakeCamera({0, 0, -10}, 5);
    for (Case k : {Case{"a quad of two triangles, cut along a slanted diagonal", false},
                   Case{"a fan of 801 rays over 360.5 degrees", true}}) {
        SCOPED_TRACE(k.what);
        MeshRenderer2D* mesh = nullptr;
        if (k.fan) {
            // The vision cone's own layout: vertex 0 the centre, the rays clockwise, the last past the first.
            std::vector<Vec3> v{{0.3f, -0.2f, 0}};
            std::vector<int> tris;
            for (int i = 0; i <= 800; ++i) {
                const float a = (90.0f - float(i) * 360.5f / 800.0f) * 0.017453292f;
                const float len = 3.2f + 0.6f * std::sin(float(i) * 0.05f);
                v.push_back({0.3f + len * std::cos(a), -0.2f + len * std::sin(a), 0});
                if (i >= 1) tris.insert(tris.end(), {0, i, i + 1});
            }
            mesh = Mesh(v, tris);
        } else {
            mesh = Mesh({{-3.1f, -2.3f, 0}, {2.9f, -2.6f, 0}, {3.3f, 2.2f, 0}, {-2.7f, 2.4f, 0}},
                        {0, 1, 2, 0, 2, 3});
        }
        Step();
        // Inside (well clear of the outline): one value only, half of white over black.
        const std::set<int> inside = Reds(kW / 2 - 15, kH / 2 - 15, kW / 2 + 15, kH / 2 + 15);
        EXPECT_EQ(inside.size(), 1u);
        EXPECT_NEAR(*inside.begin(), 128, 1);
        EXPECT_EQ(Pixel(1, 1).r, 0) << "outside stays black";
        Destroy(mesh->gameObject());
        Step();
    }
}

}  // namespace
