// Layout on every screen shape: canvas scaling, the safe area, capped and portrait rects, texts that shrink
// to fit, whole-number pixel art, and the joystick in portrait.
#include <cmath>

#include "platform/input/OnScreenJoystick.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

using namespace eng;

namespace {

class UiLayoutShapes : public uitest::UiTest {
protected:
    // Pixel ratio and insets are static screen state that would leak into later tests. Setting
    // nullopt brings back the insets derived from the screen's shape.
    void TearDown() override {
        Screen::SetPixelRatio(1);
        Screen::SetSafeAreaInsetsDp(std::nullopt);
        uitest::UiTest::TearDown();
    }
    // dp size and density.
    static void SetScreen(float dpW, float dpH, float ratio) {
        // Pixels are dp times the ratio, rounded: 390 x 844 dp at 3 becomes 1170 x 2532.
        Screen::SetPixelRatio(ratio);
        Screen::SetSize(int(std::lround(dpW * ratio)), int(std::lround(dpH * ratio)));
    }
    static void ExpectRect(const Rect& r, const Rect& want, const std::string& what, float eps = 0.01f) {
        EXPECT_NEAR(r.x, want.x, eps) << what;
        EXPECT_NEAR(r.y, want.y, eps) << what;
        EXPECT_NEAR(r.w, want.w, eps) << what;
        EXPECT_NEAR(r.h, want.h, eps) << what;
    }
    // Hands back both the canvas and, through the reference, the object that owns it, because
    // child rects need that object as their parent.
    Canvas* MakeCanvas(SceneObject*& root) {
        root = world.CreateObject("Canvas");
        return root->AddComponent<Canvas>();
    }
};

TEST_F(UiLayoutShapes, CanvasScaleByModeScreenAndDensityFloor) {
    struct Case {
        const char* name;
        Canvas::ScaleMode mode;
        float match, minUnitDp;
        float dpW, dpH, ratio;
        float scale;  // screen pixels per unit
    };
    // The expected scales rest on a reference of 1280 x 720 units. The phone's shorter side is 390
    // x 3 = 1170 pixels, so 1170 / 720 = 1.625; a floor of 0.75 dp a unit asks for 0.75 x 3 = 2.25
    // pixels, which is more and wins. Half way between width (2560 / 1280 = 2) and height (720 /
    // 720 = 1) is the geometric mean, about 1.414, not 1.5.
    const Case cases[] = {
        {"shorter side, landscape", Canvas::ScaleMode::ShorterSide, 1, 0, 1280, 720, 1, 1},
        {"shorter side, the same screen turned", Canvas::ScaleMode::ShorterSide, 1, 0, 720, 1280, 1, 1},
        {"shorter side, 1440p", Canvas::ScaleMode::ShorterSide, 1, 0, 2560, 1440, 1, 2},
        {"shorter side, a 3x phone in portrait", Canvas::ScaleMode::ShorterSide, 1, 0, 390, 844, 3,
         1170.0f / 720},
        {"the floor lifts the phone to 0.75 dp a unit", Canvas::ScaleMode::ShorterSide, 1, 0.75f, 390, 844, 3,
         2.25f},
        {"the floor leaves a large screen alone", Canvas::ScaleMode::ShorterSide, 1, 0.75f, 1280, 720, 1, 1},
        {"match height", Canvas::ScaleMode::MatchWidthOrHeight, 1, 0, 720, 1280, 1, 1280.0f / 720},
        {"match width", Canvas::ScaleMode::MatchWidthOrHeight, 0, 0, 720, 1280, 1, 720.0f / 1280},
        {"half way, in log space", Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, 0, 2560, 720, 1,
         std::sqrt(2.0f)},
    };
    SceneObject* root = nullptr;
    Canvas* c = MakeCanvas(root);
    // One canvas goes through all the cases without a step, so the scale has to follow the mode
    // and the screen at once, with no stale value from the case before.
    for (const Case& k : cases) {
        c->scaleMode = k.mode;
        c->match = k.match;
        c->minUnitDp = k.minUnitDp;
        SetScreen(k.dpW, k.dpH, k.ratio);
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4f) << k.name;
        // The canvas size is the screen divided by the scale: 2560 x 1440 at scale 2 is again 1280
        // x 720 units.
        EXPECT_NEAR(c->Size().x, float(Screen::width()) / k.scale, 1e-2f) << k.name;
        EXPECT_NEAR(c->Size().y, float(Screen::height()) / k.scale, 1e-2f) << k.name;
    }
}

TEST_F(UiLayoutShapes, SafeAreaDefaultsAndSetInsets) {
    struct Case {
        const char* name;
        float dpW, dpH;
        Insets want;
    };
    // Insets are listed left, top, right, bottom. A phone is told by size and shape: 390 x 844 is
    // more than twice as long as wide and gets 48 at both ends of its long side, while 540 x 960
    // and 800 x 480 are stubbier and keep 16 all round.
    const Case cases[] = {
        {"a desktop window: the plain margin", 1280, 720, {16, 16, 16, 16}},
        {"a tablet-sized window: the plain margin", 540, 960, {16, 16, 16, 16}},
        {"800 x 480 is not phone-shaped", 800, 480, {16, 16, 16, 16}},
        {"a phone in portrait: notch and home bar ends", 390, 844, {16, 48, 16, 48}},
        {"the same phone in landscape", 844, 390, {48, 16, 48, 16}},
    };
    for (const Case& k : cases) {
        SetScreen(k.dpW, k.dpH, 3);
        EXPECT_EQ(Screen::safeAreaInsetsDp(), k.want) << k.name;
        const Insets px = Screen::safeAreaInsets();
        EXPECT_FLOAT_EQ(px.left, k.want.left * 3) << k.name;
        EXPECT_FLOAT_EQ(px.top, k.want.top * 3) << k.name;
    }
    SetScreen(390, 844, 3);
    // The stamp has to change with the insets even though the screen size stays the same, so that
    // whoever compares stamps notices that the layout is out of date.
    const unsigned before = Screen::shapeStamp();
    Screen::SetSafeAreaInsetsDp(Insets{0, 47, 0, 34});  // what a page could pass on from the browser
    EXPECT_NE(Screen::shapeStamp(), before);
    EXPECT_EQ(Screen::safeAreaInsetsDp(), (Insets{0, 47, 0, 34}));
    // Negative and NaN insets become 0. On the right 300 of 390 dp would leave too little, so it
    // is cut to half the width, 195 dp or 585 pixels; at the bottom 300 is below half of 844 and
    // stays.
    Screen::SetSafeAreaInsetsDp(Insets{-5, NAN, 300, 300});  // nonsense: no negatives, and half stays usable
    const Insets px = Screen::safeAreaInsets();
    EXPECT_EQ(px.left, 0);
    EXPECT_EQ(px.top, 0);
    EXPECT_NEAR(px.right, 390 * 3 * 0.5f, 1e-2f);
    EXPECT_EQ(px.bottom, 300 * 3) << "300 dp of 844 leaves more than half";
    Screen::SetSafeAreaInsetsDp(std::nullopt);
    EXPECT_EQ(Screen::safeAreaInsetsDp(), (Insets{16, 48, 16, 48}));
}

TEST_F(UiLayoutShapes, RectsCapTheirSizeKeepToTheSafeAreaAndChangeInPortrait) {
    SceneObject* root = nullptr;
    Canvas* canvas = MakeCanvas(root);
    canvas->minUnitDp = 1;  // a unit is a dp on all the screens below
    SceneObject* panel = world.CreateObject("Panel", root);
    auto* rt = panel->AddComponent<RectTransform>();
    // Anchored to both sides, the panel is as wide as the canvas plus sizeDelta.x. On 1280 units
    // that is 1264, capped at 600 and centred at (1280 - 600) / 2 = 340. A maxSize of 0 means no
    // cap, so the height stays 400.
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
    rt->sizeDelta = {-16, 400};
    rt->maxSize = {600, 0};
    SceneObject* corner = world.CreateObject("Corner", root);
    auto* ct = corner->AddComponent<RectTransform>();
    // With anchors and pivot all at the top right, the rect's own corner sits on the parent's. The
    // safeArea flag swaps the full canvas for the part inside the margins, which moves the rect in
    // by 16 units on both edges.
    ct->anchorMin = ct->anchorMax = ct->pivot = {1, 1};
    ct->sizeDelta = {68, 68};
    ct->safeArea = true;
    // Takes the place of the RectTransform's anchors, pivot and size while the canvas is portrait.
    // The pivot at the bottom right puts the lower edge at mid height, y = 400 on 800 units, still
    // 16 in from the right edge.
    auto* portrait = corner->AddComponent<PortraitRect>();
    portrait->anchorMin = portrait->anchorMax = {1, 0.5f};
    portrait->pivot = {1, 0};
    portrait->sizeDelta = {68, 68};

    SetScreen(1280, 720, 1);  // 1280 x 720 units, 16-unit margins
    ExpectRect(UiLayout::CanvasRectOf(panel), {340, 160, 600, 400}, "wide: capped at 600, centred");
    ExpectRect(UiLayout::CanvasRectOf(corner), {1280 - 16 - 68, 720 - 16 - 68, 68, 68},
               "landscape: safe corner");
    SetScreen(480, 800, 1);  // 480 x 800 units
    EXPECT_TRUE(canvas->Portrait());
    ExpectRect(UiLayout::CanvasRectOf(panel), {8, 200, 464, 400}, "narrow: fills the width less 16");
    ExpectRect(UiLayout::CanvasRectOf(corner), {480 - 16 - 68, 400, 68, 68},
               "portrait: middle of the right edge");
    // With the override switched off the rect falls back to its RectTransform, although the canvas
    // is still portrait.
    portrait->SetEnabled(false);
    ExpectRect(UiLayout::CanvasRectOf(corner), {480 - 16 - 68, 800 - 16 - 68, 68, 68},
               "a disabled PortraitRect");
    // Screen pixels scale with the canvas.
    SetScreen(480, 800, 2);
    // The canvas rect stays the same in units; at two pixels a unit 396 becomes 792 and 68 becomes
    // 136.
    ExpectRect(UiLayout::ScreenRectOf(corner), {(480 - 16 - 68) * 2, (800 - 16 - 68) * 2, 136, 136}, "2x");
}

TEST_F(UiLayoutShapes, BestFitShrinksTextInWholePixelsDownToItsMinimum) {
    Text t;
    t.text = "A very small number of people may have a seizure when exposed to certain visual images";
    t.fontSize = 30;
    t.minFontSize = 12;
    t.wrap = true;
    const Vec2 roomy{2000, 200}, tight{300, 90}, hopeless{40, 10};
    // The text does not fit at 30, as the next line shows, yet without bestFit the height is
    // returned unchanged.
    EXPECT_FLOAT_EQ(t.FittedPixelHeight(tight, 1), 30) << "without bestFit the size stays";
    EXPECT_FALSE(t.FitsAt(tight, 30));
    t.bestFit = true;
    EXPECT_FLOAT_EQ(t.FittedPixelHeight(roomy, 1), 30) << "fits already";
    const float px = t.FittedPixelHeight(tight, 1);
    EXPECT_LT(px, 30);
    EXPECT_EQ(px, std::floor(px)) << "whole pixels";
    EXPECT_TRUE(t.FitsAt(tight, px));
    // One pixel more must fail; together with the check before, this pins the result to the
    // largest whole height that fits.
    EXPECT_FALSE(t.FitsAt(tight, px + 1)) << "the largest that fits";
    // The box is given in pixels, so doubling both box and scale is the same layout at twice the
    // resolution. Rounding down to whole pixels happens in each case separately, hence the
    // tolerance of 2.
    EXPECT_NEAR(t.FittedPixelHeight({600, 180}, 2), 2 * px, 2) << "twice the box at twice the scale";
    // The minimum wins over fitting: 12 units are returned even for a box 10 high, and at scale 2
    // they are 24 pixels.
    EXPECT_FLOAT_EQ(t.FittedPixelHeight(hopeless, 1), 12) << "never below minFontSize";
    EXPECT_FLOAT_EQ(t.FittedPixelHeight(hopeless, 2), 24) << "minFontSize is in canvas units";
    // A word is never broken to fit: one wider than the box does not fit, whatever the height.
    Text word;
    word.text = "PHOTOSENSITIVE";
    word.wrap = true;
    // The box is 500 high, so height is no obstacle; the single word is simply wider than 60.
    EXPECT_FALSE(word.FitsAt({60, 500}, 30));
    EXPECT_TRUE(word.FitsAt({600, 40}, 30));
    word.wrap = false;
    word.text = "one line that is long";
    EXPECT_FALSE(word.FitsAt({100, 500}, 30)) << "unwrapped text may not run past the sides";
}

TEST_F(UiLayoutShapes, PixelArtDrawsAtWholeScalesAndCoverFillsThePicture) {
    // Static, so running the test again in the same process reuses the adopted sprites instead of
    // adding more.
    static Sprite* icon = static_cast<Sprite*>(
        Content::Get().Adopt(Sprite::FromPixels(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255), "icon")));
    static Sprite* wide = static_cast<Sprite*>(
        Content::Get().Adopt(Sprite::FromPixels(256, 144, std::vector<uint8_t>(256 * 144 * 4, 255), "wide")));
    SceneObject* root = nullptr;
    MakeCanvas(root);
    SceneObject* o = world.CreateObject("Icon", root);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = {36, 36};
    auto* img = o->AddComponent<Image>();
    img->sprite = icon;
    img->pixelPerfect = true;
    SceneObject* bg = world.CreateObject("Picture", root);
    auto* bt = bg->AddComponent<RectTransform>();
    // Anchors at opposite corners and a zero sizeDelta stretch the picture over the whole canvas.
    bt->anchorMin = {0, 0};
    bt->anchorMax = {1, 1};
    bt->sizeDelta = {0, 0};
    auto* pic = bg->AddComponent<Image>();
    pic->sprite = wide;
    // Cover keeps the picture's proportions and fills the rect, letting the excess run outside. At
    // 1280 high the 256 x 144 picture is about 2276 wide, so on a 720 wide screen it starts near x
    // = -778 and loses as much on the right.
    pic->cover = true;
    struct Case {
        float dpW, dpH, ratio;
        float iconPx;  // the icon's drawn side
        Rect picture;  // overlay pixels
    } cases[] = {
        {1280, 720, 1, 32, {0, 0, 1280, 720}},       // 36 px box: 1x
        {1280, 720, 2.25f, 64, {0, 0, 2880, 1620}},  // 81 px box: 2x, not 2.53x
        {720,
         1280,
         1,
         32,
         {(720 - 1280 * 256.0f / 144) / 2, 0, 1280 * 256.0f / 144, 1280}},  // portrait: cropped sides
    };
    for (const auto& k : cases) {
        SetScreen(k.dpW, k.dpH, k.ratio);
        // A fresh recorder for each case, so calls 0 and 1 are the icon and the picture in the
        // order they are drawn below.
        uitest::RecordingOverlay rec;
        UiPainter p{rec, root->GetComponent<Canvas>()->ScaleFactor(), float(Screen::height())};
        img->DrawUi(p);
        pic->DrawUi(p);
        ASSERT_EQ(rec.calls.size(), 2u);
        EXPECT_FLOAT_EQ(rec.calls[0].rect.w, k.iconPx);
        EXPECT_FLOAT_EQ(rec.calls[0].rect.h, k.iconPx);
        ExpectRect(rec.calls[1].rect, k.picture, "cover", 0.5f);
    }
    // WholeScale rounds to the nearest whole number, so 2.6 gives 3. The icon above goes down
    // instead: 81 / 32 = 2.53 is drawn at 2x, since 3x would be 96 pixels and stick out of its
    // box.
    EXPECT_EQ(UiPainter::WholeScale(1.4f), 1);
    EXPECT_EQ(UiPainter::WholeScale(2.25f), 2);
    EXPECT_EQ(UiPainter::WholeScale(2.6f), 3);
}

TEST_F(UiLayoutShapes, JoystickFloatsUnderAThumbInEitherOrientationInsideTheSafeArea) {
    SceneObject* o = world.CreateObject("Joystick");
    auto* stick = o->AddComponent<OnScreenJoystick>();
    Step();
    struct Case {
        const char* name;
        float dpW, dpH;
        Vec2 press;  // fraction of the screen from the bottom-left
        bool grabs;
    } cases[] = {
        {"landscape, left thumb", 844, 390, {0.3f, 0.5f}, true},
        {"landscape, right side is not the stick's", 844, 390, {0.8f, 0.5f}, false},
        {"portrait, lower half on the right", 390, 844, {0.8f, 0.3f}, true},
        {"portrait, upper half", 390, 844, {0.3f, 0.7f}, false},
        {"portrait, at the very corner: the base moves into the safe area", 390, 844, {0.0f, 0.0f}, true},
    };
    // The same stick serves all cases, so it must judge each press by the screen as it is then:
    // the left part counts in landscape, the lower half in portrait.
    for (const Case& k : cases) {
        SetScreen(k.dpW, k.dpH, 3);
        const Vec2 at{k.press.x * float(Screen::width()), k.press.y * float(Screen::height())};
        Input::InjectTouch(3, TouchPhase::Began, at);
        // The injected touch reaches the stick during the step, so its state is read afterwards.
        Step();
        EXPECT_EQ(stick->IsGrabbed(), k.grabs) << k.name;
        // The same size in both orientations: 0.12 of the shorter side.
        EXPECT_NEAR(stick->RadiusPixels(), 0.12f * 390 * 3, 1e-2f) << k.name;
        if (k.grabs) {
            const Vec2 c = stick->BaseCenterPixels();
            const float r = stick->RadiusPixels();
            const Insets in = Screen::safeAreaInsets();
            // The base opens under the thumb but is pushed in until its whole circle is inside the
            // insets. Pressed at (0, 0) on the phone, with a radius of 140.4 pixels and insets of
            // 48 left and 144 below, its centre is at least at (188.4, 284.4).
            EXPECT_GE(c.x - r, in.left - 1e-3f) << k.name;
            EXPECT_GE(c.y - r, in.bottom - 1e-3f) << k.name;
            EXPECT_LE(c.x + r, float(Screen::width()) - in.right + 1e-3f) << k.name;
            EXPECT_LE(c.y + r, float(Screen::height()) - in.top + 1e-3f) << k.name;
        }
        // Lifts the same touch and lets a step handle it, so the next case starts with a free
        // stick and a new press.
        Input::InjectTouch(3, TouchPhase::Ended, at);
        Step();
    }
}

}  // namespace
