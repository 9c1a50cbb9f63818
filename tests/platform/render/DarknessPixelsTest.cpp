// Rendered pixels of the darkness with the software renderer offscreen (SDL_VIDEODRIVER=dummy).
#include "platform/render/Darkness.h"
#include "platform/render/Light2D.h"
#include "platform/render/MeshRenderer2D.h"
#include "support/RenderFixture.h"

using namespace eng;
using namespace rendertest;

namespace {

// Three different channels, none of them 0 or 1, so darkness, a swapped channel or a tint each
// shows in a pixel.
constexpr Color kWorld{0.2f, 0.8f, 0.4f, 1};

// Each test starts with a floor filling the view, a darkness over it and a triangular cut in the
// middle. Tests change the settings, call Step to draw a frame, then read pixels at world
// positions.
class PlatformRenderDarkness : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Install();
        MakeCamera();
        MakeSprite("Floor", {0, 0, 0}, kWorld, {40, 40});
        dark = world.CreateObject("Darkness")->AddComponent<Darkness>();
        // A hard edge lets points near the outline be checked within 3 levels; the soft edge has
        // its own test.
        dark->softEdge = 0;
        cone = world.CreateObject("Cone")->AddComponent<MeshRenderer2D>();
        cone->cutsDarkness = true;
        // With alpha 0 the mesh adds no colour of its own, so a pixel inside the cut is the plain
        // floor.
        cone->color = {1, 1, 1, 0};
        // Base at y = -2 from x = -3 to 3, apex at (0, 3). The half width at height y is 3 * (3 -
        // y) / 5, which the sample points in the tests rely on.
        cone->SetMesh(std::vector<Vec2>{{-3, -2}, {3, -2}, {0, 3}}, {0, 1, 2});
    }
    // Scales the 0 to 1 colour to the pixel's 0 to 255. Alpha is not compared.
    static void ExpectNear(Rgba p, Color c, int tol, const char* where) {
        EXPECT_NEAR(p.r, c.r * 255, tol) << where;
        EXPECT_NEAR(p.g, c.g * 255, tol) << where;
        EXPECT_NEAR(p.b, c.b * 255, tol) << where;
    }
    Darkness* dark = nullptr;
    MeshRenderer2D* cone = nullptr;
};

TEST_F(PlatformRenderDarkness, TriangleCutShowsTheWorldAndTheRestIsDark) {
    ASSERT_TRUE(module->HasVideo());
    struct Case {
        Color darkness;
        // For the last case blue is 0.4 * 0.5 + 1 * 0.5 = 0.7.
        Color outside;  // world x (1 - a) + colour x a
    } cases[] = {
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{0, 0, 0, 0.5f}, {0.1f, 0.4f, 0.2f, 1}},
        {{0, 0, 1, 0.5f}, {0.1f, 0.4f, 0.7f, 1}},
    };
    for (auto& k : cases) {
        dark->color = k.darkness;
        Step();
        ASSERT_EQ(module->FrameWidth(), kW);
        // Near a corner and near the apex: at y = 2.5 the cut is only 0.3 wide to each side.
        for (Vec2 in : {Vec2{0, -0.3f}, Vec2{-2.5f, -1.8f}, Vec2{0, 2.5f}})
            ExpectNear(PixelAt(in), kWorld, 3, "inside");
        // (2.5, 1.5) lies within the triangle's bounding box but outside the triangle, where the
        // half width is 0.9, so a rectangular cut would fail here.
        for (Vec2 out : {Vec2{-5, 3}, Vec2{5, -4}, Vec2{0, 4}, Vec2{2.5f, 1.5f}, Vec2{0, -2.6f}})
            ExpectNear(PixelAt(out), k.outside, 3, "outside");
    }
}

TEST_F(PlatformRenderDarkness, AResizedScreenIsDrawnAtItsNewShapeInTheSameFrame) {
    dark->color = {0, 0, 0, 1};
    Step();
    ASSERT_EQ(module->FrameWidth(), kW);
    Screen::SetSize(kH, kW);  // turned to portrait between two frames
    Step();
    EXPECT_EQ(module->FrameWidth(), kH);
    EXPECT_EQ(module->FrameHeight(), kW);
    // The view follows (the shorter side keeps its 10 units), the cut still opens the world, and the darkness
    // covers the whole taller frame.
    EXPECT_NEAR(Camera::main()->HalfExtents().x, 5, 1e-4f);
    // The width now has the shorter side's 5 units, and the height grows by the ratio of the two
    // sides.
    EXPECT_NEAR(Camera::main()->HalfExtents().y, 5.0f * kW / kH, 1e-4f);
    ExpectNear(PixelAt({0, -0.3f}), kWorld, 3, "inside");
    // At 6.5 these points are beyond the landscape view's half height of 5, so a darkness still
    // sized for the old frame would leave floor showing.
    for (Vec2 out : {Vec2{-4.9f, 6.5f}, Vec2{4.9f, -6.5f}, Vec2{0, 6.5f}, Vec2{0, -6.5f}})
        ExpectNear(PixelAt(out), {0, 0, 0, 1}, 3, "outside");
    // Turning back must also take effect in the very next frame.
    Screen::SetSize(kW, kH);
    Step();
    EXPECT_EQ(module->FrameWidth(), kW);
}

TEST_F(PlatformRenderDarkness, SoftEdgeFadesOutsideTheCut) {
    dark->color = {0, 0, 0, 1};
    dark->softEdge = 1;
    Step();
    ExpectNear(PixelAt({0, -0.3f}), kWorld, 3, "inside");
    // The fade runs outwards from the base at y = -2 to y = -3. The full floor has green 204, so
    // the wide bounds ask for a clear mix without fixing the curve's shape.
    Rgba half = PixelAt({0, -2.5f});  // half way across the soft edge below the base
    EXPECT_GT(half.g, 40);
    EXPECT_LT(half.g, 170);
    ExpectNear(PixelAt({0, -3.5f}), {0, 0, 0, 1}, 3, "beyond the edge");
}

TEST_F(PlatformRenderDarkness, LightsOpenSoftHolesAndCutsFollowTheMesh) {
    dark->color = {0, 0, 0, 1};
    auto* lo = world.CreateObject("Lamp");
    // Well away from the cone, whose apex is at x = 0 at this height, so the light alone opens the
    // darkness here.
    lo->SetPosition({-4.5f, 3, 0});
    auto* light = lo->AddComponent<Light2D>();
    light->color = {1, 1, 1, 1};
    light->radius = 1.5f;
    light->innerRadius = 0.5f;
    light->glow = 0;
    Step();
    ExpectNear(PixelAt({-4.5f, 3}), kWorld, 3, "light centre");
    // One unit from the centre, half way between the radii 0.5 and 1.5.
    Rgba mid = PixelAt({-4.5f, 2});  // between inner and outer radius
    EXPECT_GT(mid.g, 10);
    EXPECT_LT(mid.g, 200);
    ExpectNear(PixelAt({-4.5f, 0.5f}), {0, 0, 0, 1}, 3, "outside the light");

    // Half the intensity opens the hole half way: green falls from 204 to 102.
    light->intensity = 0.5f;
    Step();
    EXPECT_NEAR(PixelAt({-4.5f, 3}).g, 0.5f * 0.8f * 255, 4);

    // Moving the cone's object moves the cut; disabling it closes it.
    cone->gameObject()->SetPosition({3, 0, 0});
    Step();
    ExpectNear(PixelAt({3, -0.3f}), kWorld, 3, "moved cut");
    // This point was inside the cut before the move. Relative to the cone it is now (-4.5, -1.5),
    // left of the triangle.
    ExpectNear(PixelAt({-1.5f, -1.5f}), {0, 0, 0, 1}, 3, "old place");
    cone->SetEnabled(false);
    Step();
    ExpectNear(PixelAt({3, -0.3f}), {0, 0, 0, 1}, 3, "cone disabled");
}

TEST_F(PlatformRenderDarkness, OverlayLayerShowsAboveTheDarkness) {
    dark->color = {0, 0, 0, 1};
    // Both sprites have the same colour and lie outside the cut, so the sorting layer alone
    // decides which one shows.
    auto* under = MakeSprite("Monster", {-4, 3, 0}, {1, 0, 0, 1});
    under->sortingLayer = SortingLayer::Characters;
    auto* over = MakeSprite("Arrow", {4, 3, 0}, {1, 0, 0, 1});
    over->sortingLayer = SortingLayer::Overlay;
    Step();
    ExpectNear(PixelAt({-4, 3}), {0, 0, 0, 1}, 3, "under the darkness");
    ExpectNear(PixelAt({4, 3}), {1, 0, 0, 1}, 3, "overlay layer");
}

}  // namespace
