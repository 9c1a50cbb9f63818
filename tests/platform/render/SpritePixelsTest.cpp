// Sprites, materials, the post effect and overlays, drawn offscreen with the software renderer.
#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Overlay.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Register.h"
#include "support/RenderFixture.h"

using namespace eng;
using namespace rendertest;

namespace {

class PlatformRender : public RenderTest {};

TEST_F(PlatformRender, SpritesDrawInOrderWithColourFlipAndScale) {
    Install();
    MakeCamera({0, 0, -10}, 5, {0, 0, 1, 1});
    // A 2x1 sprite: left pixel red, right pixel green.
    auto* two = static_cast<Sprite*>(
        Content::Get().Adopt(Sprite::FromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, "two")));
    // Once scaled, A spans x from -5 to -1 and y from -1 to 1, with the colour change at x = -3.
    // The probes at -4.5 and -1.5 therefore sit in the middle of the red and the green half.
    auto* a = MakeSprite("A", {-3, 0, 0}, {1, 1, 1, 1});
    a->sprite = two;
    a->size = {0, 0};                             // the sprite's own size: 2/16 x 1/16 units...
    a->gameObject()->SetLocalScale({32, 32, 1});  // ...scaled to 4 x 2
    auto* b = MakeSprite("B", {3, 0, 0}, {1, 1, 1, 1});
    b->sprite = two;
    b->size = {4, 2};
    // B spans x from 1 to 5. Flipping swaps the halves without moving the sprite, so green fills 1
    // to 3 and red 3 to 5.
    b->flipX = true;
    auto* top = MakeSprite("Top", {-3, 0, 0}, {1, 1, 0, 0.5f}, {1, 1});
    // The higher order puts this 1 x 1 patch over A. At x = -3.25 half yellow over red gives red
    // 255 / 2 + 255 / 2 = 255 and green 255 / 2, about 128.
    top->sortingOrder = 1;
    Step();
    EXPECT_EQ(PixelAt({-4.5f, 0}).r, 255);
    EXPECT_EQ(PixelAt({-1.5f, 0}).g, 255);
    EXPECT_EQ(PixelAt({4.5f, 0}).r, 255);  // flipped: red on the right
    EXPECT_EQ(PixelAt({1.5f, 0}).g, 255);
    Rgba blend = PixelAt({-3.25f, 0});  // half-transparent yellow over the red half
    EXPECT_EQ(blend.r, 255);
    EXPECT_NEAR(blend.g, 128, 2);
    Rgba bg = PixelAt({0, 4});
    EXPECT_EQ(bg.b, 255);
    EXPECT_EQ(bg.r, 0);
    // Quarter turn: the 4 x 2 sprite stands 2 x 4, red end up.
    a->gameObject()->SetEulerAngles({0, 0, 90});
    top->SetEnabled(false);
    Step();
    // A positive z angle turns counter-clockwise, so the left, red half ends up at the bottom and
    // the green one at the top.
    EXPECT_EQ(PixelAt({-3, -1.5f}).r, 255);
    EXPECT_EQ(PixelAt({-3, 1.5f}).g, 255);
    // A negative scale mirrors: red on the right, and turned with it, red on top.
    a->gameObject()->SetEulerAngles({0, 0, 0});
    a->gameObject()->SetLocalScale({-32, 32, 1});
    Step();
    EXPECT_EQ(PixelAt({-1.5f, 0}).r, 255);
    EXPECT_EQ(PixelAt({-4.5f, 0}).g, 255);
    a->gameObject()->SetEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(PixelAt({-3, 1.5f}).r, 255);
    EXPECT_EQ(PixelAt({-3, -1.5f}).g, 255);
}

TEST_F(PlatformRender, SpriteTintBlendsAFlatColourByItsAlpha) {
    Install();
    MakeCamera();
    auto* sr = MakeSprite("Obstacle", {0, 0, 0}, {1, 0, 0, 1}, {4, 4});
    // Content takes over the unique_ptr, so the raw pointer stays valid here with nothing to
    // delete.
    auto* shared = static_cast<Material*>(Content::Get().Adopt(std::make_unique<Material>()));
    shared->SetColor("_SpriteTint", {1, 1, 1, 0});
    sr->sharedMaterial = shared;
    auto* other = MakeSprite("Other", {3, 3, 0}, {1, 0, 0, 1});
    other->sharedMaterial = shared;
    struct Case {
        float alpha;
        Rgba expect;
    } cases[] = {{0, {255, 0, 0}}, {1, {255, 255, 255}}, {0.5f, {255, 128, 128}}};
    for (auto& k : cases) {
        // Asking for material() gives this sprite a copy of its own, while sharedMaterial keeps
        // pointing several sprites at one object. Writing the tint through the copy must change
        // neither the other sprite nor the shared alpha of 0.
        sr->material()->SetColor("_SpriteTint", {1, 1, 1, k.alpha});
        Step();
        Rgba p = PixelAt({0, 0});
        // Sprite and tint both have full red, so red is exact at any alpha. Green and blue show
        // the mix: at 0.5 they go half way from 0 to 255, about 128. The tint's alpha is the
        // strength of the mix and leaves the sprite opaque.
        EXPECT_EQ(p.r, k.expect.r);
        EXPECT_NEAR(p.g, k.expect.g, 2) << k.alpha;
        EXPECT_NEAR(p.b, k.expect.b, 2) << k.alpha;
        EXPECT_EQ(PixelAt({3, 3}).g, 0);  // the shared material is untouched
    }
    EXPECT_EQ(shared->GetColor("_SpriteTint").a, 0);
}

TEST_F(PlatformRender, PostEffectScalesWithWeight) {
    Install();
    MakeCamera();
    // Larger than the view, so the frame is white from corner to corner and any darker or coloured
    // pixel comes from the effect.
    MakeSprite("Floor", {0, 0, 0}, {1, 1, 1, 1}, {40, 40});
    auto* vol = world.CreateObject("Monster Chase Post Processing")->AddComponent<PostProcessVolume>();
    // Grain and the colour split are switched off so that the vignette, and later the tint, can be
    // measured alone.
    vol->grain = 0;
    vol->chromatic = 0;
    vol->tint = {1, 0, 0, 0};
    vol->vignette = 1;
    vol->weight = 0;
    Step();
    // At weight 0 even a full vignette changes nothing, at the corner or in the middle.
    EXPECT_EQ(Pixel(0, 0).g, 255);
    EXPECT_EQ(Pixel(kW / 2, kH / 2).g, 255);
    vol->weight = 1;
    Step();
    EXPECT_LT(Pixel(0, 0).g, 60);  // dark corners
    EXPECT_GT(Pixel(kW / 2, kH / 2).g, 245);
    vol->vignette = 0;
    vol->tint = {1, 0, 0, 0.5f};
    vol->weight = 0.5f;
    Step();
    // Weight and tint alpha multiply: 0.5 x 0.5 = 0.25 of red over white leaves green at 255 x
    // 0.75, about 191.
    EXPECT_NEAR(Pixel(kW / 2, kH / 2).g, 255 * 0.75, 3);  // a quarter-strength red wash
    vol->tint.a = 0;
    vol->chromatic = 1;
    vol->weight = 1;
    Step();  // the split leaves the red channel shifted: the white floor stays white inside
    EXPECT_GT(Pixel(kW / 2, kH / 2).g, 240);
    EXPECT_GT(Pixel(kW / 2, kH / 2).r, 240);
}

// An overlay that reports on its own drawing: each call appends its order to a log shared by
// several painters, so the log shows both the sequence and the number of calls. The log is held by
// reference and must outlive the painter.
class Painter : public OverlayDrawer {
public:
    Painter(int order, Color c, std::vector<int>& log) : order_(order), c_(c), log_(log) {}
    int OverlayOrder() const override { return order_; }
    void DrawOverlay(OverlayContext& ctx) override {
        log_.push_back(order_);
        size = {float(ctx.ScreenWidth()), float(ctx.ScreenHeight())};
        ctx.FillRect({10, 10, 20, 20}, c_);
        if (text)
            ctx.DrawText("Hello", {40, 40, 100, 40}, 24, {1, 1, 1, 1}, TextAlignH::Center,
                         TextAlignV::Middle);
    }
    bool text = false;
    Vec2 size;

private:
    int order_;
    Color c_;
    std::vector<int>& log_;
};

TEST_F(PlatformRender, OverlaysDrawLastInOrderAndText) {
    Install();
    MakeCamera();
    std::vector<int> log;
    // Added in the opposite order to the expected drawing, so the log can match only if the
    // overlays are sorted by OverlayOrder. Both fill the same rectangle with opaque colours, which
    // makes the last one drawn visible at (15, 15).
    Painter high(5, {0, 1, 0, 1}, log), low(-2, {1, 0, 0, 1}, log);
    high.text = true;
    Overlays::Add(&high);
    Overlays::Add(&low);
    Step();
    EXPECT_EQ(log, (std::vector<int>{-2, 5}));
    EXPECT_EQ(high.size, (Vec2{kW, kH}));
    EXPECT_EQ(Pixel(15, 15).g, 255);  // the later one wins
    EXPECT_EQ(Pixel(15, 15).r, 0);
    int lit = 0;
    // Scans exactly the text's box, 100 x 40 pixels from (40, 40). The low count asks for some
    // visible glyphs without tying the test to the shape of a font.
    for (int y = 40; y < 80; ++y)
        for (int x = 40; x < 140; ++x) lit += Pixel(x, y).r > 128;
    EXPECT_GT(lit, 30);  // some glyph pixels
    // The painters are locals registered by address, so they have to come off before the test
    // returns. The log staying at two entries after another step shows they are no longer called.
    Overlays::Remove(&high);
    Overlays::Remove(&low);
    Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST(PlatformRenderText, MeasuresAndWrapsWithoutVideo) {
    Vec2 one = Overlays::MeasureText("Final Time", 20);
    EXPECT_GT(one.x, 40);
    EXPECT_GE(one.y, 20);
    Vec2 two = Overlays::MeasureText("Final Time\nagain", 20);
    // A line break adds one full line height, even though the second line is shorter than the
    // first.
    EXPECT_NEAR(two.y, 2 * one.y, 1);
    Vec2 wrapped = Overlays::MeasureText("one two three four five six", 20, 80);
    EXPECT_LE(wrapped.x, 80);
    // Six words in a width of 80 need at least three lines; the 1 taken off allows for rounding.
    EXPECT_GE(wrapped.y, 3 * one.y - 1);
    Vec2 bigger = Overlays::MeasureText("Final Time", 40);
    // Twice the size should give nearly twice the width; 1.7 leaves room for glyph widths that do
    // not scale exactly.
    EXPECT_GT(bigger.x, one.x * 1.7f);
}

TEST_F(PlatformRender, ScreenshotsLoadBackAsSprites) {
    // The process id keeps test runs at the same time from writing into each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "art");
    Install();
    MakeCamera({0, 0, -10}, 5, {0, 0.5f, 1, 1});
    // The request comes before the step, because it is the frame drawn by the step that gets
    // written.
    module->RequestScreenshot((dir / "art/shot.png").string());
    Step();
    {
        std::FILE* f = std::fopen((dir / "art/broken.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not an image", f);
        std::fclose(f);
    }
    RegisterRenderTypes();
    // Content is shared by the whole process, so the old roots are kept here and put back after
    // the last check.
    auto roots = Content::Get().Roots();
    Content::Get().SetRoots({dir.string()});
    auto* s = Content::Get().Load<Sprite>("art/shot.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, kW);
    EXPECT_EQ(s->height, kH);
    EXPECT_EQ(s->WorldSize(), (Vec2{kW / 16.0f, kH / 16.0f}));
    EXPECT_FALSE(s->HasPixels());  // only the header was read
    // Asking for Pixels() is what decodes the image, at four bytes per pixel. Until then a loaded
    // sprite knows just its size.
    ASSERT_EQ(s->Pixels().size(), size_t(kW) * kH * 4);
    // Bytes 1 and 2 are the first pixel's green and blue; the background's 0.5 is stored as 128.
    EXPECT_EQ(s->Pixels()[1], 128);  // the camera's background, green
    EXPECT_EQ(s->Pixels()[2], 255);
    {
        LogCapture logs;
        EXPECT_EQ(Content::Get().Load<Sprite>("art/broken.png", "Scene/Thing"), nullptr);
        // A bad image gives null and one error, which must name the file so that the log leads to
        // it.
        ASSERT_EQ(logs.Count(LogLevel::Error), 1);
        EXPECT_NE(logs.entries[0].text.find("art/broken.png"), std::string::npos);
    }
    Content::Get().SetRoots(roots);
    std::filesystem::remove_all(dir);
}

TEST_F(PlatformRender, HeadlessDrawsNothingButWarnsAboutScreenshots) {
    Install(EngineConfig::Video::None);
    MakeCamera();
    MakeSprite("A", {0, 0, 0}, {1, 1, 1, 1});
    EXPECT_FALSE(module->HasVideo());
    EXPECT_EQ(module->BackendName(), "none");
    LogCapture logs;
    module->RequestScreenshot("/nonexistent/shot.png");
    Step(2);
    // Two steps but one warning: a request that cannot be met is reported once, not again each
    // frame.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
    // Without video the module still keeps its list of renderers and the screen its configured
    // size, so game logic can rely on both.
    EXPECT_EQ(module->DrawOrder().size(), 1u);
    EXPECT_EQ(Screen::width(), kW);
}

}  // namespace

// Offscreen frames are the ones kept or written (tests, screenshots), so they show the shake's small camera
// roll as a window on a graphics card does: the frame turns in one piece.
TEST_F(PlatformRender, OffscreenDrawsTheCameraShakesSmallRoll) {
    Install();
    Camera* cam = MakeCamera({0, 0, -10}, 5, {0, 0, 0, 1});
    // At 12 pixels per unit the bar is 3 pixels thick. A 6 degree turn moves it by 4 x tan(6°) =
    // 0.42 units, about 5 pixels, at the probed spot, well past its half thickness of 1.5.
    MakeSprite("Bar", {0, 0, 0}, {1, 1, 1, 1}, {12, 0.25f});
    // Where the bar's right part lies in an upright frame (12 pixels per unit at 120 lines).
    const int x = kW / 2 + 48, y = kH / 2;
    for (float roll : {0.0f, 6.0f}) {
        SCOPED_TRACE(roll);
        cam->gameObject()->SetEulerAngles({0, 0, roll});
        Step();
        EXPECT_EQ(Pixel(x, y).r > 128, roll == 0) << "turned, the bar leaves its upright place";
        // PixelAt maps a world point through the camera, roll included, so (4, 0) stays on the bar
        // at both angles, while Pixel(x, y) is a fixed spot in the frame.
        EXPECT_GT(PixelAt({4, 0}).r, 128) << "and lies where the turned camera puts it";
    }
}
