// The software backend: every frame composed by our own code in one 32-bit frame buffer (SDL's ARGB8888
// layout), for offscreen runs and windows without a GPU. It draws what the SDL backend draws, the same way
// (the same blend arithmetic, the darkness as a light map multiplied over the world, the post effect's parts
// in the same order), but with the work each part really needs:
//
// - Sprites at a quarter turn are copied from copies made once at their size on screen (a small cache,
//   trimmed by least recent use), row by row in runs: opaque runs are plain copies, clear ones skipped, only
//   the edges of pixel art blend. Other sprites (turned, growing particles) are sampled pixel by pixel.
// - Triangles (the cone, the darkness's openings) are scan converted with a top-left rule.
// - The darkness's light map and the post effect (tint, vignette, grain, chromatic split, pulse) are applied
//   to the world in one pass over the frame, with the vignette and tint folded into per-pixel factors made
//   once for their strength.
// - Text is rendered by SDL2_ttf into images kept for a few seconds.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/Application.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/render/Backend.h"
#include "platform/render/Overlay.h"
#include "platform/render/Sprite.h"
#include "platform/render/sdl/FontCache.h"
#include "platform/render/soft/Raster.h"

namespace eng {
namespace {

using soft::Blend;
using soft::Div255;
using soft::Pack;
using soft::Px;
using soft::U8;

// Eases t from 0 to 1 with a flat slope at both ends: 0.25 gives 0.156 and 0.5 gives 0.5. It does
// not clamp, so callers must pass a t within 0 to 1; outside that range the cubic runs away.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// In window units rather than frame pixels, since it goes to SDL_SetWindowMinimumSize; on a dense
// display the frame can be larger.
constexpr int kMinWindowSide = 320;

// A picture in frame pixels, with its rows cut into runs of clear, opaque and see-through pixels.
struct Image {
    // The pixels lie row by row without padding, so pixel (x, y) is px[y * w + x].
    int w = 0, h = 0;
    std::vector<Px> px;
    // Start and length have 16 bits each to keep the list small, which is why CutRuns ends a run
    // at 65535 pixels.
    struct Run {
        uint16_t x, n;
        uint8_t kind;  // 0 clear, 1 opaque, 2 see-through
    };
    std::vector<Run> runs;
    // Row y owns the runs from rowRuns[y] up to, but not including, rowRuns[y + 1]. The extra
    // entry at the end lets the last row be read the same way, and a fully clear row has two equal
    // values.
    std::vector<uint32_t> rowRuns;  // first run of each row, then the end
    // VariantOf adds this to variantBytes_ and TrimVariants takes it off again, so an image must
    // not change while it sits in the cache or the total drifts.
    size_t Bytes() const { return px.size() * 4 + runs.size() * sizeof(Run); }
    // Rebuilds the runs from the alpha of px and must be called again after px changes, because
    // Blit trusts the runs and not the pixels. A row with alphas 0, 0, 255, 255, 128 gives {2, 2,
    // opaque} and {4, 1, see-through}.
    void CutRuns() {
        runs.clear();
        rowRuns.assign(size_t(h) + 1, 0);
        for (int y = 0; y < h; ++y) {
            rowRuns[size_t(y)] = uint32_t(runs.size());
            const Px* row = &px[size_t(y) * size_t(w)];
            for (int x = 0; x < w;) {
                const int a = soft::A(row[x]);
                const uint8_t kind = a == 0 ? 0 : a == 255 ? 1 : 2;
                int e = x + 1;
                // A longer stretch goes on as a further run of the same kind, so the cap costs
                // nothing but one more entry.
                while (e < w && e - x < 65535) {
                    const int b = soft::A(row[e]);
                    if ((b == 0 ? 0 : b == 255 ? 1 : 2) != kind) break;
                    ++e;
                }
                // Clear runs are left out altogether, so Blit skips them without a test.
                if (kind != 0) runs.push_back({uint16_t(x), uint16_t(e - x), kind});
                x = e;
            }
        }
        rowRuns[size_t(h)] = uint32_t(runs.size());
    }
};

// Expects w * h * 4 bytes in the order r, g, b, a. Pack takes alpha first, hence the byte at
// offset 3 leads.
Image FromRgba(int w, int h, const uint8_t* rgba) {
    Image im;
    im.w = w;
    im.h = h;
    im.px.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < im.px.size(); ++i)
        im.px[i] = Pack(rgba[4 * i + 3], rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
    im.CutRuns();
    return im;
}

class SoftBackend final : public RenderBackend, public OverlayContext {
public:
    bool Start(const EngineConfig& config);
    ~SoftBackend() override;

    const std::string& Name() const override { return name_; }
    bool Draws() const override { return true; }
    bool Software() const override { return true; }
    bool Windowed() const override { return window_ != nullptr; }
    void BeginFrame(Color clear, bool sceneTarget) override;
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    void DrawSprite(const SpriteDraw& d) override;
    void DrawGeometry(const std::vector<Vertex2D>& v, const std::vector<int>& idx,
                      const Sprite* texture) override;
    void DrawGlow(const LightDraw& l) override;
    void DrawDarkness(const DarknessDraw& d) override;
    void PostProcess(const PostDraw& p) override;
    // The class is its own overlay context, so overlay drawing lands in the same frame buffer as
    // the world, and both DrawSprite overloads share the sprite cache.
    OverlayContext* Overlay() override { return this; }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;
    void Present() override;

    int ScreenWidth() const override { return w_; }
    int ScreenHeight() const override { return h_; }
    void FillRect(const Rect& r, Color c) override;
    void DrawSprite(const Sprite* s, const Rect& r, Color tint, float angleDeg) override;
    using OverlayContext::DrawSprite9;
    void DrawSprite9(const Sprite* s, const Rect& r, float borderPx, Color tint, float cornerScale) override;
    void DrawText(std::string_view text, const Rect& r, float pixelHeight, Color c, TextAlignH h,
                  TextAlignV v, bool wrap) override;
    Vec2 MeasureText(std::string_view text, float pixelHeight, float wrapWidth) override;

private:
    struct Source {
        const Image* image = nullptr;
    };
    // Names one ready-made copy: w and h are its size on screen after the turn, quarter is 0 to 3
    // clockwise. With the generation in the key, changed sprite pixels lead to a new copy, while
    // the stale one simply stops being asked for and ages out.
    struct VariantKey {
        const Sprite* sprite;
        uint32_t generation;
        int w, h, quarter;
        bool flipX, flipY;
        bool operator==(const VariantKey&) const = default;
    };
    // Mixes just the fields that equality compares, so equal keys hash alike. A field added to the
    // key should be mixed in here too, or keys that differ only there will collide.
    struct VariantHash {
        size_t operator()(const VariantKey& k) const {
            size_t h = std::hash<const void*>()(k.sprite) ^ (size_t(k.generation) << 1);
            // Multiplication and shifts bind tighter than ^, so each product is complete before it
            // is mixed in.
            h = h * 1099511628211ull ^ size_t(k.w) * 2654435761u ^ size_t(k.h) * 40503u;
            return h ^ size_t(k.quarter) << 3 ^ size_t(k.flipX) << 5 ^ size_t(k.flipY) << 6;
        }
    };
    // `used` is the frame that last asked for the copy, by which TrimVariants picks the oldest.
    struct Variant {
        Image image;
        int64_t used = 0;
    };
    // The image stays empty when the line could not be rendered; DrawText skips such entries, and
    // they are not tried again until evicted.
    struct TextImage {
        Image image;
        int64_t used = 0;
    };
    // The sprite's pixels converted at their own size. `failed` remembers unusable pixels, so that
    // a broken sprite is logged once per generation and not at each draw.
    struct Original {
        Image image;
        uint32_t generation = 0;
        bool failed = false;
    };

    const Image* OriginalOf(const Sprite* s);
    const Image* VariantOf(const VariantKey& k);
    void TrimVariants();
    // Copies `im` with its top-left at (x, y), colour-modulated by `mod` and tinted towards `tint` by
    // tint.a; clipped to the frame (and to `clip` rows/columns when given).
    void Blit(const Image& im, int x, int y, Color mod, Color tint);
    // Samples `im` over the screen rect (l, t, w, h) turned by `angle` degrees clockwise around
    // (l + px, t + py), nearest texel, with flips.
    void Sample(const Image& im, float l, float t, float w, float h, float px, float py, float angle,
                bool flipX, bool flipY, Color mod, Color tint, int sx = 0, int sy = 0, int sw = -1,
                int sh = -1);
    void FillTriangles(std::vector<Px>& target, const std::vector<Vertex2D>& v, const std::vector<int>& idx,
                       Color mul, bool overwrite, bool keepAlpha);
    // A fan of one colour as one polygon; false when `idx` is not such a fan.
    template <class C>
    bool FillFan(std::vector<Px>& target, const std::vector<Vertex2D>& v, const std::vector<int>& idx,
                 C&& colour, bool overwrite);
    void Lights(std::vector<Px>& target, const std::vector<LightDraw>& lights, bool black);
    // Applies the pending darkness (and, when `post` is given, the post effect) to the frame.
    void Compose(const PostDraw* post);
    void Turn(float deg, float zoom);
    void MakeFactors(const PostDraw& p, int tintA, int vignetteA, int grainA);
    const TextImage* Line(const std::string& line, int px);
    void ReadPixelRatio();

    std::string name_ = "software";
    // Null means offscreen: BeginFrame then takes the size from Screen, and Present shows nothing.
    SDL_Window* window_ = nullptr;
    SDL_Renderer* presenter_ = nullptr;
    // Has the size of the frame. BeginFrame drops it when the window's size changes, and Present
    // makes it anew when it is missing.
    SDL_Texture* screen_ = nullptr;
    // Set once the video subsystem was started, even if no window came of it, so that the
    // destructor balances that call.
    bool videoInit_ = false;
    int w_ = 0, h_ = 0;
    // Raised by BeginFrame and used as the clock of the sprite copies, light discs and text lines:
    // their `used` values are frame numbers.
    int64_t frame_ = 0;
    std::vector<Px> fb_;       // the frame
    // Same size as the frame. Its content counts only while darkPending_ is set.
    std::vector<Px> light_;    // the darkness's light map
    // Filled to the frame's size only for a darkness with a colour, so it may be read only when
    // tinted_ is set.
    std::vector<Px> tintMap_;  // the darkness's colour, where it is not black
    // Set by DrawDarkness and cleared by Compose. The delay lets PostProcess apply darkness and
    // effect in one pass; anything else that draws on or reads the frame must compose first, or
    // its pixels would be darkened too.
    bool darkPending_ = false;
    bool tinted_ = false;
    // Per-pixel factors of the post effect for one strength: how much of the world shows (vignette, tint and
    // grain together), and the tint's share.
    std::vector<uint8_t> keep_, tintShare_, grainRows_;
    // What the factors were made for: tint, vignette and grain strengths, frame size, tint colour.
    // Real strengths are not negative, so a -1 in the first place forces a remake.
    int factorsFor_[5] = {-1, -1, -1, -1, -1};
    std::vector<uint8_t> noise_;  // 128 x 128 grain
    std::unordered_map<const Sprite*, Original> originals_;
    std::unordered_map<VariantKey, Variant, VariantHash> variants_;
    size_t variantBytes_ = 0;
    std::unordered_map<std::string, TextImage> text_;
    // One row of scratch space for Compose, needed when red is shifted or raised.
    std::vector<Px> row_;
    // Turn writes here and then swaps it with fb_, so the two buffers trade places instead of
    // being copied.
    std::vector<Px> turned_;
    // Per-row coverage shared by FillTriangles and Lights. Each row fills it and uses it up at
    // once, so nothing in it survives to the next.
    std::vector<uint8_t> cover_;
    // FillFan's outline as x, y pairs.
    std::vector<float> poly_;
    soft::PolygonScratch polygon_;
    // Light discs: the coverage of a disc of that radius (pixels) and inner fraction (1/16 steps).
    struct Disc {
        // 0 marks an entry that the map has just created; DiscOf takes it as the sign to compute
        // the coverage.
        int size = 0;
        std::vector<uint8_t> cover;
        int64_t used = 0;
    };
    const Disc& DiscOf(float radius, float inner);
    // The key is the diameter in pixels shifted left by 4, with the inner level (0 to 15) in the
    // low four bits.
    std::unordered_map<uint32_t, Disc> discs_;
};

// Order matters: the texture belongs to the renderer and the renderer to the window, so each goes
// before its owner, and the video subsystem is shut down last.
SoftBackend::~SoftBackend() {
    if (screen_) SDL_DestroyTexture(screen_);
    if (presenter_) SDL_DestroyRenderer(presenter_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Falls back to offscreen drawing when video, window or renderer cannot be had, so a missing
// display does not fail the start. The size from the config holds until a window reports its real
// one.
bool SoftBackend::Start(const EngineConfig& config) {
    w_ = std::max(config.PixelWidth(), 16);
    h_ = std::max(config.PixelHeight(), 16);
    if (config.video == EngineConfig::Video::Window) {
        // A window shows the frame through whatever SDL renderer it has (the copy is all it does).
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warning(std::string("render: no video (") + SDL_GetError() +
                         "); rendering offscreen instead");
        } else {
            // Stays true when the window fails below, because the subsystem is running by then and
            // still has to be quit.
            videoInit_ = true;
            int ww = config.DpWidth(), wh = config.DpHeight();
#ifndef __EMSCRIPTEN__
            // The display is asked only when the config gave no size of its own; if the query
            // fails, the config's default size stands.
            SDL_Rect usable;
            if (!config.SizeGiven() && SDL_GetDisplayUsableBounds(0, &usable) == 0)
                WindowSizeForDisplay(usable.w, usable.h, ww, wh);
#endif
            window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       ww, wh, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window_) {
                SDL_SetWindowMinimumSize(window_, kMinWindowSide, kMinWindowSide);
                // With vertical sync asked for, SDL_RenderPresent waits for the display and so
                // paces the loop.
                Uint32 flags = Application::Options().vSyncCount > 0 ? SDL_RENDERER_PRESENTVSYNC : 0;
                // -1 lets SDL take the first driver that supports the flags.
                presenter_ = SDL_CreateRenderer(window_, -1, flags);
            }
            if (!window_ || !presenter_) {
                Log::Warning(std::string("render: cannot open a window (") + SDL_GetError() +
                             "); rendering offscreen instead");
                // Window and renderer stand or fall together: a window without a renderer is
                // destroyed, so that window_ != nullptr also means presenter_ can be used, as
                // BeginFrame relies on.
                if (window_) SDL_DestroyWindow(window_);
                window_ = nullptr;
                presenter_ = nullptr;
            } else {
                // On a dense display the output is larger than the window: an 800 wide window at
                // double density gives w_ = 1600. The frame is made at that full size, so the copy
                // to the window need not scale.
                SDL_GetRendererOutputSize(presenter_, &w_, &h_);
                ReadPixelRatio();
            }
        }
    }
    noise_.resize(128 * 128);
    // A xorshift generator with a fixed start, so each run has the same grain. The start must not
    // be 0, as xorshift would then give nothing but zeros.
    uint32_t s = 2463534242u;
    for (auto& n : noise_) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        n = uint8_t(s >> 24);
    }
    return true;
}

// Tells Screen how many frame pixels make one window unit, for example 1600 / 800 = 2. It needs a
// window, so callers must have checked window_, and w_ must be up to date before the call.
void SoftBackend::ReadPixelRatio() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && w_ > 0) Screen::SetPixelRatio(float(w_) / float(ww));
}

// Converts a sprite on first use and again whenever its generation changes. Returns null when its
// pixels cannot be used, which callers take as nothing to draw. Map nodes do not move, so the
// pointer holds until a later call sees a new generation.
const Image* SoftBackend::OriginalOf(const Sprite* s) {
    Original& o = originals_[s];
    // Replacing the whole entry also clears `failed`, which gives a sprite with new pixels a fresh
    // chance.
    if (o.generation != s->Generation()) o = Original{Image{}, s->Generation(), false};
    if (o.image.px.empty() && !o.failed) {
        const auto& px = s->Pixels();
        // The byte count must match the stated size exactly, 1024 bytes for 16 x 16; otherwise
        // FromRgba would read past the end or skew the rows.
        if (px.size() == size_t(s->width) * size_t(s->height) * 4 && !px.empty()) {
            o.image = FromRgba(s->width, s->height, px.data());
        } else {
            o.failed = true;
            Log::Error("render: cannot make a texture for sprite '" + s->path + "'");
        }
    }
    return o.image.px.empty() ? nullptr : &o.image;
}

// Finds or makes the sprite's copy at its exact screen size, turned and flipped, so that Blit has
// only to move pixels. Use the pointer at once: a later frame's trim may erase the copy.
const Image* SoftBackend::VariantOf(const VariantKey& k) {
    auto it = variants_.find(k);
    if (it == variants_.end()) {
        const Image* src = OriginalOf(k.sprite);
        if (!src) return nullptr;
        const int sw = src->w, sh = src->h;
        const bool odd = k.quarter % 2 == 1;
        // A 10 x 20 picture at a quarter turn covers 20 x 10 on screen, so k.w = 20 and k.h = 10
        // are swapped back to w = 10 and h = 20 here.
        const float w = float(odd ? k.h : k.w), h = float(odd ? k.w : k.h);  // size before the turn
        Variant var;
        Image& im = var.image;
        im.w = k.w;
        im.h = k.h;
        im.px.resize(size_t(k.w) * size_t(k.h));
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                // Back from the screen to the unturned rect: turn the offset from the centre the other way.
                float u = float(x) + 0.5f - float(k.w) * 0.5f, v = float(y) + 0.5f - float(k.h) * 0.5f,
                      pu = u, pv = v;
                // With y pointing down, a clockwise quarter moves the top of the picture to the
                // right. For the 10 x 20 picture the offset (10, 0) on screen therefore leads back
                // to (0, -10), its top edge.
                if (k.quarter == 1)
                    pu = v, pv = -u;
                else if (k.quarter == 2)
                    pu = -u, pv = -v;
                else if (k.quarter == 3)
                    pu = -v, pv = u;
                // Pixel centres pick the nearest texel: 2 texels over 4 pixels give 0.25, 0.75,
                // 1.25 and 1.75, thus 0, 0, 1, 1. The clamp catches rounding at the far edge.
                int sx = std::clamp(int((pu + w * 0.5f) / w * float(sw)), 0, sw - 1);
                int sy = std::clamp(int((pv + h * 0.5f) / h * float(sh)), 0, sh - 1);
                // Flipping the texel index after the turn is undone mirrors the picture along its
                // own axes, not the screen's. Sample does the same, so both paths agree.
                if (k.flipX) sx = sw - 1 - sx;
                if (k.flipY) sy = sh - 1 - sy;
                im.px[size_t(y) * size_t(k.w) + size_t(x)] = src->px[size_t(sy) * size_t(sw) + size_t(sx)];
            }
        im.CutRuns();
        var.used = frame_;  // never trimmed in the frame that made it
        // Counted only after CutRuns, since Bytes includes the runs.
        variantBytes_ += im.Bytes();
        variants_.emplace(k, std::move(var));
        TrimVariants();
        // Looked up again because the insertion may rehash and the trim may erase, either of which
        // can spoil an iterator. The new entry is still there: it carries the current frame, which
        // the trim spares.
        it = variants_.find(k);
    }
    it->second.used = frame_;
    return &it->second.image;
}

// Erases the copies unused for longest once the cache is over its budget. Copies used in the
// current frame are left alone, so a frame that needs more than the budget goes over it rather
// than making the same copies again and again.
void SoftBackend::TrimVariants() {
    // 128 MiB of pixels and runs.
    constexpr size_t kBudget = size_t(128) << 20;
    if (variantBytes_ <= kBudget) return;
    std::vector<std::pair<int64_t, VariantKey>> old;
    // The keys are copied out first, as the map cannot be sorted and erasing while walking it in
    // this order would not work.
    for (auto& [k, v] : variants_)
        if (v.used < frame_) old.emplace_back(v.used, k);
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [used, k] : old) {
        // Going down to 96 MiB leaves room for new copies, so that the sort does not run again for
        // each one made at the limit.
        if (variantBytes_ <= kBudget * 3 / 4) break;
        auto it = variants_.find(k);
        // Must come before the erase, which destroys the image being measured.
        variantBytes_ -= it->second.image.Bytes();
        variants_.erase(it);
    }
}

// Settles the frame's size, resizes the buffers if needed and clears to an opaque colour. It must
// run before any drawing, as the buffers are empty until the first call. The scene target flag has
// no effect here, since everything goes into one buffer.
void SoftBackend::BeginFrame(Color clear, bool) {
    // Raised first, so that all cache use in this frame bears the new number.
    ++frame_;
    if (window_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(presenter_, &w, &h) == 0 && w > 0 && h > 0 && (w != w_ || h != h_)) {
            w_ = w, h_ = h;
            // The streaming texture has a fixed size; a kept one would not fit the new frame.
            if (screen_) SDL_DestroyTexture(screen_), screen_ = nullptr;
        }
        // Read each frame, because a window can be moved to a display of another density without a
        // new size in window units.
        ReadPixelRatio();
    } else {
        // Offscreen the screen is whatever size was set last (a test or a flag resizing the run).
        w_ = std::max(Screen::width(), 16);
        h_ = std::max(Screen::height(), 16);
    }
    const size_t n = size_t(w_) * size_t(h_);
    // Only the pixel count is compared. Turning 800 x 600 into 600 x 800 keeps the buffers, which
    // is enough: the frame is refilled below, the light map by DrawDarkness, and the post factors
    // have width and height in their key.
    if (fb_.size() != n) {
        fb_.assign(n, 0);
        light_.assign(n, 0);
        tintMap_.clear();
        factorsFor_[0] = -1;
    }
    std::fill(fb_.begin(), fb_.end(), Pack(255, U8(clear.r), U8(clear.g), U8(clear.b)));
    // A darkness left over from the last frame must not fall on the new one.
    darkPending_ = false;
}

// Walks only the stored runs of each row, so clear areas cost nothing. Pixels are placed one to
// one without scaling, so the image must already have its size on screen.
void SoftBackend::Blit(const Image& im, int x0, int y0, Color mod, Color tint) {
    const int mr = U8(mod.r), mg = U8(mod.g), mb = U8(mod.b), ma = U8(mod.a);
    // The tint's strength is scaled by the sprite's own alpha, so a sprite that fades out takes
    // its tint along.
    const int ta = U8(tint.a * mod.a), tr = U8(tint.r), tg = U8(tint.g), tb = U8(tint.b);
    // Nothing to modulate or tint: opaque runs can then be copied as they are.
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255 && ta == 0;
    // The visible part in image coordinates: an image 32 high at y0 = -10 starts at its row 10,
    // and near the bottom it ends where the frame does.
    const int ys = std::max(0, -y0), ye = std::min(im.h, h_ - y0);
    const int xs = std::max(0, -x0), xe = std::min(im.w, w_ - x0);
    if (ys >= ye || xs >= xe) return;
    for (int y = ys; y < ye; ++y) {
        const Px* src = &im.px[size_t(y) * size_t(im.w)];
        Px* row = fb_.data() + size_t(y0 + y) * size_t(w_);
        for (uint32_t r = im.rowRuns[size_t(y)]; r < im.rowRuns[size_t(y) + 1]; ++r) {
            const Image::Run& run = im.runs[r];
            // Cuts the run to the visible columns: a run from 5 to 15 with xs = 8 leaves 8 to 15.
            const int a = std::max<int>(run.x, xs), b = std::min<int>(run.x + run.n, xe);
            if (a >= b) continue;
            if (plain && run.kind == 1) {
                std::memcpy(row + (x0 + a), src + a, size_t(b - a) * 4);
                continue;
            }
            for (int x = a; x < b; ++x) {
                const Px s = src[x];
                int sa = soft::A(s);
                int sr = soft::R(s), sg = soft::G(s), sb = soft::B(s);
                if (!plain) {
                    sr = Div255(sr * mr), sg = Div255(sg * mg), sb = Div255(sb * mb), sa = Div255(sa * ma);
                }
                Px& d = row[x0 + x];
                // A full-alpha pixel replaces what was there, so the blend is spared.
                Px out = sa == 255 ? Pack(255, sr, sg, sb) : Blend(d, sr, sg, sb, sa);
                // The tint is weighed by the picture's own alpha, which keeps it within the
                // sprite's shape and lets it thin out along soft edges. The sprite's overall alpha
                // is already part of ta.
                if (ta > 0) out = Blend(out, tr, tg, tb, Div255(soft::A(s) * ta));
                d = out;
            }
        }
    }
}

// Works backwards: for each frame pixel in the turned rect's bounds it finds the point of the
// unturned rect beneath it and reads the texel there. That leaves no holes, which pushing texels
// forward would do when turning or enlarging.
void SoftBackend::Sample(const Image& im, float l, float t, float w, float h, float px, float py, float angle,
                         bool flipX, bool flipY, Color mod, Color tint, int sx0, int sy0, int sw, int sh) {
    // An empty rect would also divide by zero when the texel is worked out.
    if (w <= 0 || h <= 0) return;
    // A negative size stands for the whole image; DrawSprite9 passes real sizes to draw one slice.
    if (sw < 0) sw = im.w;
    if (sh < 0) sh = im.h;
    if (sw <= 0 || sh <= 0) return;
    const float rad = angle * 0.017453292f, c = std::cos(rad), s = std::sin(rad);
    const float cxp = l + px, cyp = t + py;  // the turning point on screen
    // The turned rect's bounds.
    float minx = 1e30f, maxx = -1e30f, miny = 1e30f, maxy = -1e30f;
    // The turned corners give the smallest upright box that holds the rect, so the loops below
    // need not visit the whole frame.
    for (float u : {l, l + w})
        for (float v : {t, t + h}) {
            const float dx = u - cxp, dy = v - cyp;
            const float X = cxp + c * dx - s * dy, Y = cyp + s * dx + c * dy;
            minx = std::min(minx, X), maxx = std::max(maxx, X), miny = std::min(miny, Y),
            maxy = std::max(maxy, Y);
        }
    const int x0 = std::max(0, int(std::floor(minx))), x1 = std::min(w_, int(std::ceil(maxx)));
    const int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(h_, int(std::ceil(maxy)));
    const int mr = U8(mod.r), mg = U8(mod.g), mb = U8(mod.b), ma = U8(mod.a);
    const int ta = U8(tint.a * mod.a), tr = U8(tint.r), tg = U8(tint.g), tb = U8(tint.b);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Back from the screen to the unturned rect.
            const float dx = float(x) + 0.5f - cxp, dy = float(y) + 0.5f - cyp;
            // The inverse turn, then made relative to the rect's corner. At 90 degrees c = 0 and s
            // = 1, so the offset (dx, dy) becomes (dy, -dx), just as VariantOf does for quarter 1.
            const float u = cxp + c * dx + s * dy - l, v = cyp - s * dx + c * dy - t;
            // The left and top edges belong to the rect, the right and bottom ones do not. Two
            // rects sharing an edge thus do not both draw a pixel centred on it, which matters for
            // see-through slices.
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            // u / w can round up to 1 just below the edge; the min keeps the index on the last
            // texel.
            int tx = std::min(sw - 1, int(u / w * float(sw))), ty = std::min(sh - 1, int(v / h * float(sh)));
            // The mirror works within the chosen part of the image, since sx0 and sy0 are added
            // afterwards.
            if (flipX) tx = sw - 1 - tx;
            if (flipY) ty = sh - 1 - ty;
            const Px p = im.px[size_t(sy0 + ty) * size_t(im.w) + size_t(sx0 + tx)];
            const int a = Div255(soft::A(p) * ma);
            if (a == 0) continue;
            Px& d = fb_[size_t(y) * size_t(w_) + size_t(x)];
            d = Blend(d, Div255(soft::R(p) * mr), Div255(soft::G(p) * mg), Div255(soft::B(p) * mb), a);
            if (ta > 0) d = Blend(d, tr, tg, tb, Div255(soft::A(p) * ta));
        }
}

// Takes one of three ways: a round dot without a sprite, a cached copy for whole quarter turns at
// a steady size, or sampling for everything else.
void SoftBackend::DrawSprite(const SpriteDraw& d) {
    // The darkness so far belongs under this sprite, so it is laid on now. Sprites drawn after the
    // darkness are therefore not dimmed by it.
    if (darkPending_) Compose(nullptr);
    if (!d.sprite) {
        // The soft round dot of particles without a sprite.
        const float r = std::max(d.w, d.h) * 0.5f;
        const int x0 = std::max(0, int(std::floor(d.x - r))), x1 = std::min(w_, int(std::ceil(d.x + r)));
        const int y0 = std::max(0, int(std::floor(d.y - r))), y1 = std::min(h_, int(std::ceil(d.y + r)));
        const int cr = U8(d.color.r), cg = U8(d.color.g), cb = U8(d.color.b), ca = U8(d.color.a);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float dx = (float(x) + 0.5f - d.x) / r, dy = (float(y) + 0.5f - d.y) / r;
                const float q = std::sqrt(dx * dx + dy * dy);
                // Beyond the edge q would leave the range that Smooth expects, and the dot would
                // reappear.
                if (q >= 1) continue;
                // Full in the middle, half at q = 0.5 and nothing at the rim.
                const int a = Div255(ca * U8(1 - Smooth(q)));
                Px& p = fb_[size_t(y) * size_t(w_) + size_t(x)];
                p = Blend(p, cr, cg, cb, a);
            }
        return;
    }
    const float angle = d.angle;
    // The small tolerance absorbs float rounding in pivots computed as half the size.
    const bool centred = std::abs(d.pivotX - d.w * 0.5f) < 1e-3f && std::abs(d.pivotY - d.h * 0.5f) < 1e-3f;
    const float turns = angle / 90.0f;
    // An unturned sprite may have any pivot, as it only shifts the corner. A turned one must pivot
    // on its centre, because the code below takes (d.x, d.y) as the centre of the turned rect.
    if (turns == std::round(turns) && (angle == 0 || centred)) {
        // Whole pixels on every edge, so sprites that touch in the world touch on screen without seams.
        const int quarter = ((int(std::lround(turns)) % 4) + 4) % 4;
        const bool odd = quarter % 2 == 1;
        const float fw = odd ? d.h : d.w, fh = odd ? d.w : d.h;
        const float left = angle == 0 ? d.x - d.pivotX : d.x - fw * 0.5f,
                    top = angle == 0 ? d.y - d.pivotY : d.y - fh * 0.5f;
        // Both edges are rounded, not the size. Two sprites 10.4 wide at 0 and 10.4 cover 0 to 10
        // and 10 to 21: one is a pixel wider, but no gap opens between them.
        const float x0 = std::round(left), x1 = std::round(left + fw), y0 = std::round(top),
                    y1 = std::round(top + fh);
        const int W = int(x1 - x0), H = int(y1 - y0);
        if (W < 1 || H < 1) return;
        // Leaves before a copy is made, so sprites out of view do not fill the cache.
        if (x1 < 0 || y1 < 0 || x0 > float(w_) || y0 > float(h_)) return;
        // A sprite that changes size would leave a new copy behind for each size, so only steady
        // ones are cached. The limit is 4194304 pixels, such as 2048 x 2048 or 16 MiB; a larger
        // copy would eat up too much of the budget.
        if (d.steadySize && size_t(W) * size_t(H) <= (size_t(1) << 22)) {
            if (const Image* v =
                    VariantOf({d.sprite, d.sprite->Generation(), W, H, quarter, d.flipX, d.flipY}))
                Blit(*v, int(x0), int(y0), d.color, d.tint);
            return;
        }
    }
    // The sampled way uses the exact, unrounded rect, so growing or turning sprites move smoothly
    // instead of jumping by whole pixels.
    if (const Image* im = OriginalOf(d.sprite))
        Sample(*im, d.x - d.pivotX, d.y - d.pivotY, d.w, d.h, d.pivotX, d.pivotY, angle, d.flipX, d.flipY,
               d.color, d.tint);
}

// Fills triangles into a buffer of the frame's size. With overwrite the colours replace what is
// there and alpha is ignored; otherwise they blend by alpha. Each triangle takes the cheapest way
// its colours allow: flat, one colour with varying alpha, or all four channels varying.
void SoftBackend::FillTriangles(std::vector<Px>& target, const std::vector<Vertex2D>& v,
                                const std::vector<int>& idx, Color mul, bool overwrite, bool keepAlpha) {
    const int n = int(v.size());
    // Channel k (r, g, b, a) of a vertex after the multiplier. keepAlpha leaves the vertex's alpha
    // out of that, so DrawDarkness can blacken the colours while the coverage stays as it was.
    auto colour = [&](const Vertex2D& x, int k) {
        const float m[4] = {mul.r, mul.g, mul.b, keepAlpha ? 1.0f : mul.a};
        const float ch[4] = {x.color.r, x.color.g, x.color.b, x.color.a};
        return int(U8(ch[k] * m[k]));
    };
    // A fan of one colour (the cone) is filled as the polygon around it.
    if (idx.size() >= 6 && FillFan(target, v, idx, colour, overwrite)) return;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
        // A triangle with a bad index is skipped and the rest are still drawn.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        const Vertex2D &a = v[size_t(i0)], &b = v[size_t(i1)], &c = v[size_t(i2)];
        int q[3][4];
        for (int k = 0; k < 4; ++k) q[0][k] = colour(a, k), q[1][k] = colour(b, k), q[2][k] = colour(c, k);
        // Compared after rounding to bytes, so tiny float differences do not force the slow way.
        const bool sameRgb = q[0][0] == q[1][0] && q[0][0] == q[2][0] && q[0][1] == q[1][1] &&
                             q[0][1] == q[2][1] && q[0][2] == q[1][2] && q[0][2] == q[2][2];
        const int r = q[0][0], g = q[0][1], bl = q[0][2];
        if (sameRgb && q[0][3] == q[1][3] && q[0][3] == q[2][3]) {
            const int al = q[0][3];
            // When blending, zero alpha changes nothing. When overwriting, the triangle still has
            // to be written.
            if (!overwrite && al == 0) continue;
            const Px solid = Pack(255, r, g, bl);
            soft::ScanTriangle(a.x, a.y, b.x, b.y, c.x, c.y, w_, h_, [&](int y, int x0, int x1) {
                Px* row = &target[size_t(y) * size_t(w_)];
                if (overwrite || al == 255)
                    std::fill(row + x0, row + x1, solid);
                else
                    soft::BlendSpan(row + x0, x1 - x0, r, g, bl, al);
            });
            continue;
        }
        // Twice the signed area. Zero means the corners lie on one line, and the slopes below
        // would divide by it.
        const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (det == 0) continue;
        // The plane through the three values: value(x, y) = v0 + dx (x - a.x) + dy (y - a.y).
        auto plane = [&](int k, float& dx, float& dy) {
            const float f0 = float(q[0][k]), f1 = float(q[1][k]), f2 = float(q[2][k]);
            // For corners (0, 0), (10, 0), (0, 10) with values 0, 100, 0, det is 100, dx = 100 *
            // 10 / 100 = 10 and dy = 0: the value climbs by 10 per pixel to the right.
            dx = ((f1 - f0) * (c.y - a.y) - (f2 - f0) * (b.y - a.y)) / det;
            dy = ((f2 - f0) * (b.x - a.x) - (f1 - f0) * (c.x - a.x)) / det;
            return f0;
        };
        float dxs[4], dys[4], v0[4];
        for (int k = 0; k < 4; ++k) v0[k] = plane(k, dxs[k], dys[k]);
        soft::ScanTriangle(a.x, a.y, b.x, b.y, c.x, c.y, w_, h_, [&](int y, int x0, int x1) {
            Px* row = &target[size_t(y) * size_t(w_)];
            const float ox = float(x0) + 0.5f - a.x, oy = float(y) + 0.5f - a.y;
            float f[4];
            // The values at the first pixel's centre. The added 0.5 makes the later cut to int
            // round to the nearest.
            for (int k = 0; k < 4; ++k) f[k] = v0[k] + dxs[k] * ox + dys[k] * oy + 0.5f;
            if (sameRgb && !overwrite) {
                // The darkness's feathered edge: one colour, its coverage varying.
                cover_.resize(size_t(x1 - x0));
                for (int x = x0; x < x1; ++x, f[3] += dxs[3])
                    cover_[size_t(x - x0)] = uint8_t(std::clamp(int(f[3]), 0, 255));
                soft::BlendCoverage(row + x0, x1 - x0, r, g, bl, cover_.data());
                return;
            }
            for (int x = x0; x < x1; ++x) {
                int o[4];
                // Each value steps by its slope after use, which is cheaper than the full formula
                // per pixel. The clamp is needed because rounding can carry it slightly past 0 or
                // 255 at the edges.
                for (int k = 0; k < 4; ++k) o[k] = std::clamp(int(f[k]), 0, 255), f[k] += dxs[k];
                row[x] = overwrite ? Pack(255, o[0], o[1], o[2]) : Blend(row[x], o[0], o[1], o[2], o[3]);
            }
        });
    }
}

// Tries to turn the triangles into one outline: the shared corner, the first rim point, then the
// second rim point of each triangle. Indices 0 1 2, 0 2 3 give the outline 0, 1, 2, 3. One scan
// then replaces many, and blended triangles have no inner edges to show. It returns false before
// touching the target, so the caller can start over triangle by triangle.
template <class C>
bool SoftBackend::FillFan(std::vector<Px>& target, const std::vector<Vertex2D>& v,
                          const std::vector<int>& idx, C&& colour, bool overwrite) {
    const int n = int(v.size());
    const int c = idx[0];
    if (c < 0 || c >= n) return false;
    poly_.clear();
    poly_.push_back(v[size_t(c)].x);
    poly_.push_back(v[size_t(c)].y);
    int last = -1;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int a = idx[t + 1], b = idx[t + 2];
        // Each triangle must begin with the shared corner and take up the rim where the last one
        // ended; otherwise the points would not form one outline.
        if (idx[t] != c || a < 0 || b < 0 || a >= n || b >= n || (last >= 0 && a != last)) return false;
        if (!(v[size_t(a)].color == v[size_t(c)].color) || !(v[size_t(b)].color == v[size_t(c)].color))
            return false;
        if (last < 0) poly_.push_back(v[size_t(a)].x), poly_.push_back(v[size_t(a)].y);
        poly_.push_back(v[size_t(b)].x);
        poly_.push_back(v[size_t(b)].y);
        last = b;
    }
    const Vertex2D& cv = v[size_t(c)];
    const int r = colour(cv, 0), g = colour(cv, 1), bl = colour(cv, 2), al = colour(cv, 3);
    // True although nothing was drawn: an invisible fan is dealt with, and the caller must not go
    // through its triangles again.
    if (!overwrite && al == 0) return true;
    const Px solid = Pack(255, r, g, bl);
    // poly_ holds two floats per point, hence half its size.
    soft::ScanPolygon(poly_.data(), int(poly_.size() / 2), w_, h_, polygon_, [&](int y, int x0, int x1) {
        Px* row = &target[size_t(y) * size_t(w_)];
        if (overwrite || al == 255)
            std::fill(row + x0, row + x1, solid);
        else
            soft::BlendSpan(row + x0, x1 - x0, r, g, bl, al);
    });
    return true;
}

// Untextured triangles go through FillTriangles. Textured ones are drawn here, each pixel mixing
// the texture position and colour of the three corners.
void SoftBackend::DrawGeometry(const std::vector<Vertex2D>& v, const std::vector<int>& idx,
                               const Sprite* texture) {
    if (v.empty() || idx.empty()) return;
    if (darkPending_) Compose(nullptr);
    if (!texture) {
        FillTriangles(fb_, v, idx, {1, 1, 1, 1}, false, false);
        return;
    }
    const Image* im = OriginalOf(texture);
    if (!im) return;
    // Textured triangles: nearest texel at each pixel.
    const int n = int(v.size());
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        const Vertex2D &a = v[size_t(i0)], &b = v[size_t(i1)], &c = v[size_t(i2)];
        const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        // A triangle without area has no weights to mix by, and det is the divisor below.
        if (det == 0) continue;
        soft::ScanTriangle(a.x, a.y, b.x, b.y, c.x, c.y, w_, h_, [&](int y, int x0, int x1) {
            Px* row = &fb_[size_t(y) * size_t(w_)];
            const float py = float(y) + 0.5f;
            for (int x = x0; x < x1; ++x) {
                const float px = float(x) + 0.5f;
                // l1 and l2 are the shares of corners b and c at this pixel, and l0 is what
                // remains for a. At corner b they are 1 and 0, so the pixel takes b's values
                // alone.
                const float l1 = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / det;
                const float l2 = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / det;
                const float l0 = 1 - l1 - l2;
                const float u = l0 * a.u + l1 * b.u + l2 * c.u, w = l0 * a.v + l1 * b.v + l2 * c.v;
                // Texture positions run from 0 to 1 over the image. Anything beyond is held at the
                // edge texel, so the texture does not repeat.
                const int tx = std::clamp(int(u * float(im->w)), 0, im->w - 1);
                const int ty = std::clamp(int(w * float(im->h)), 0, im->h - 1);
                const Px p = im->px[size_t(ty) * size_t(im->w) + size_t(tx)];
                const Color cc{l0 * a.color.r + l1 * b.color.r + l2 * c.color.r,
                               l0 * a.color.g + l1 * b.color.g + l2 * c.color.g,
                               l0 * a.color.b + l1 * b.color.b + l2 * c.color.b,
                               l0 * a.color.a + l1 * b.color.a + l2 * c.color.a};
                const int al = Div255(soft::A(p) * U8(cc.a));
                row[x] = Blend(row[x], Div255(soft::R(p) * U8(cc.r)), Div255(soft::G(p) * U8(cc.g)),
                               Div255(soft::B(p) * U8(cc.b)), al);
            }
        });
    }
}

// Returns the coverage of a light disc, made once for each rounded diameter and inner level.
// Moving lights reuse it, and a light whose radius wavers goes through just a few whole sizes. The
// reference is for use at once, as a later call may drop old discs.
const SoftBackend::Disc& SoftBackend::DiscOf(float radius, float inner) {
    const int size = std::clamp(int(std::lround(radius * 2)), 1, 4096);
    // 15 steps, so that the level fits into the key's four bits. An inner fraction of 0.5 gives
    // 7.5, rounded to 8, and is drawn as 8 / 15 = 0.53.
    const int level = std::clamp(int(std::lround(inner * 15)), 0, 15);
    Disc& d = discs_[uint32_t(size) << 4 | uint32_t(level)];
    // Marked before the clean-up below, which therefore leaves this disc alone.
    d.used = frame_;
    if (d.size == size) return d;
    d.size = size;
    d.cover.assign(size_t(size) * size_t(size), 0);
    const float q = float(level) / 15.0f, half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The first two cases also cover q = 1, where the last one would divide by zero.
            const float a = r <= q ? 1.0f : r >= 1 ? 0.0f : 1.0f - Smooth((r - q) / (1 - q));
            d.cover[size_t(y) * size_t(size) + size_t(x)] = U8(a);
        }
    // Reached only when a new disc was made. Discs used within the last 60 frames stay, so the map
    // can hold more than 64 while that many are in use.
    if (discs_.size() > 64)  // drops discs not drawn for a while
        for (auto it = discs_.begin(); it != discs_.end();)
            it = frame_ - it->second.used > 60 ? discs_.erase(it) : std::next(it);
    return discs_[uint32_t(size) << 4 | uint32_t(level)];
}

// Calls fn(row, x0, x1, cover) for the rows of a light's disc on screen: cover[x - x0] is the disc's coverage
// of pixel x (a disc made once per size, full inside innerRadius, fading smoothly to nothing at radius).
template <class F>
void ForLightDisc(const uint8_t* cover, int size, const LightDraw& l, int w, int h, F&& fn) {
    // The disc is set on whole pixels so that its stored coverage fits without resampling: x =
    // 100.3 with size 21 gives 89.8, thus 90.
    const int left = int(std::lround(l.x - float(size) * 0.5f)),
              top = int(std::lround(l.y - float(size) * 0.5f));
    const int x0 = std::max(0, left), x1 = std::min(w, left + size);
    const int y0 = std::max(0, top), y1 = std::min(h, top + size);
    // Callers take x1 - x0 as a size, so an empty span must not reach them. An empty range of rows
    // needs no check, as the loop does not run.
    if (x0 >= x1) return;
    // The pointer skips the part cut off at the left, so cover[0] belongs to pixel x0.
    for (int y = y0; y < y1; ++y) fn(y, x0, x1, cover + size_t(y - top) * size_t(size) + size_t(x0 - left));
}

// Adds light to the frame itself, unlike the lights of the darkness, which only open the light
// map. Any pending darkness goes on first, so the glow is not dimmed by it.
void SoftBackend::DrawGlow(const LightDraw& l) {
    if (darkPending_) Compose(nullptr);
    const int k = U8(std::clamp(l.glow * l.intensity * l.color.a, 0.0f, 1.0f));
    // Must come before DiscOf, where the inner radius is divided by the radius.
    if (k <= 0 || l.radius <= 0) return;
    const Disc& disc = DiscOf(l.radius, l.innerRadius / l.radius);
    // Added light: colour times coverage times strength.
    const int cr = Div255(U8(l.color.r) * k), cg = Div255(U8(l.color.g) * k), cb = Div255(U8(l.color.b) * k);
    ForLightDisc(disc.cover.data(), disc.size, l, w_, h_, [&](int y, int x0, int x1, const uint8_t* cover) {
        Px* row = &fb_[size_t(y) * size_t(w_)];
        for (int x = x0; x < x1; ++x) {
            const int c = cover[x - x0];
            const Px p = row[x];
            // Sums are capped at 255 per channel: 200 plus 100 stays at 255 instead of wrapping
            // round to 44.
            row[x] =
                Pack(255, std::min(255, soft::R(p) + Div255(cr * c)),
                     std::min(255, soft::G(p) + Div255(cg * c)), std::min(255, soft::B(p) + Div255(cb * c)));
        }
    });
}

// Pulls the target towards each light's colour by coverage times intensity. On the light map this
// lets the world show through, tinted by the light. With `black` the same shapes pull the
// darkness's colour map to zero, so the haze clears where light falls.
void SoftBackend::Lights(std::vector<Px>& target, const std::vector<LightDraw>& lights, bool black) {
    for (const auto& l : lights) {
        if (l.radius <= 0) continue;
        const int cr = black ? 0 : U8(l.color.r), cg = black ? 0 : U8(l.color.g),
                  cb = black ? 0 : U8(l.color.b);
        const int k = U8(l.intensity);
        const Disc& disc = DiscOf(l.radius, l.innerRadius / l.radius);
        ForLightDisc(disc.cover.data(), disc.size, l, w_, h_,
                     [&](int y, int x0, int x1, const uint8_t* cover) {
                         cover_.resize(size_t(x1 - x0));
                         // The stored disc is shared by lights of the same size, so the intensity
                         // goes into a scratch row and not into the disc.
                         for (int x = 0; x < x1 - x0; ++x) cover_[size_t(x)] = uint8_t(Div255(cover[x] * k));
                         soft::BlendCoverage(&target[size_t(y) * size_t(w_) + size_t(x0)], x1 - x0, cr, cg,
                                             cb, cover_.data());
                     });
    }
}

// Only prepares the maps; the frame stays as it is until Compose. The order counts: fill with the
// dark level, cut the solid openings, blend their soft edges, then lay the lights over them.
void SoftBackend::DrawDarkness(const DarknessDraw& d) {
    const float a = std::clamp(d.color.a, 0.0f, 1.0f);
    if (a <= 0) return;
    // A second darkness in one frame comes on top of the first, which must be applied before its
    // maps are overwritten.
    if (darkPending_) Compose(nullptr);
    // The share of the world that remains: alpha 0.75 leaves a quarter of its brightness.
    const int g = U8(1 - a);
    std::fill(light_.begin(), light_.end(), Pack(255, g, g, g));
    FillTriangles(light_, d.cut, d.solid, {1, 1, 1, 1}, true, true);
    FillTriangles(light_, d.cut, d.soft, {1, 1, 1, 1}, false, true);
    Lights(light_, d.lights, false);
    // Already multiplied by alpha, because Compose adds this map. The result is world * (1 - a) +
    // colour * a, an ordinary blend.
    const int tr = U8(d.color.r * a), tg = U8(d.color.g * a), tb = U8(d.color.b * a);
    tinted_ = tr > 0 || tg > 0 || tb > 0;
    // A black darkness has nothing to add, so the second map is spared.
    if (tinted_) {
        tintMap_.assign(fb_.size(), Pack(255, tr, tg, tb));
        // The same shapes with their colours multiplied to black and their alpha kept: where the
        // light map opens, the added colour vanishes by the same measure.
        FillTriangles(tintMap_, d.cut, d.solid, {0, 0, 0, 1}, true, true);
        FillTriangles(tintMap_, d.cut, d.soft, {0, 0, 0, 1}, false, true);
        Lights(tintMap_, d.lights, true);
    }
    darkPending_ = true;
}

// The post effect's parts in the order they are laid over the frame: the chromatic split, the pulse (added
// red), the tint (blended), the vignette (black blended by its per-pixel alpha), the grain (grey noise
// blended). Tint, vignette and grain fold into per-pixel factors made once for their strengths, byte for byte
// so that the pass over the frame is one simple loop: out = x * keep / 255 + tint + noise, where x is the
// frame after the darkness and the pulse, keep = (1 - tint)(1 - vignette)(1 - grain), tint = its colour times
// its share after vignette and grain, noise = the grain times its strength.
void SoftBackend::MakeFactors(const PostDraw& p, int tintA, int vignetteA, int grainA) {
    const int tr = U8(p.tint.r), tg = U8(p.tint.g), tb = U8(p.tint.b);
    // Size and colour belong to the key because both are baked into the tables.
    const int key[5] = {tintA, vignetteA, grainA, w_ * 65536 + h_, tr << 16 | tg << 8 | tb};
    if (std::equal(key, key + 5, factorsFor_)) return;
    std::copy(key, key + 5, factorsFor_);
    const size_t n = size_t(w_) * size_t(h_);
    keep_.resize(n * 4);
    tintShare_.resize(n * 4);
    // The vignette comes in 64ths, the tint and the grain in 255ths.
    const float level = float(vignetteA) / 64.0f, ta = float(tintA) / 255.0f, ga = float(grainA) / 255.0f;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float dx = (float(x) + 0.5f) / float(w_) * 2 - 1,
                        dy = (float(y) + 0.5f) / float(h_) * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);  // 1 in the corners
            // Starts at 0.35 of the way to the corner and reaches the full level in the corners;
            // the clamp keeps the middle at 0. It is rounded to a byte and back, as an alpha
            // blended in bytes would be.
            const float v = float(U8(Smooth(std::clamp((r - 0.35f) / 0.65f, 0.0f, 1.0f)) * level)) / 255.0f;
            // Vignette and grain are laid over the tint, so they take away from its share as well.
            const float share = ta * (1 - v) * (1 - ga);
            uint8_t* k = &keep_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
            uint8_t* t = &tintShare_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
            k[0] = k[1] = k[2] = U8((1 - ta) * (1 - v) * (1 - ga));
            k[3] = 255;  // ARGB8888 bytes: b, g, r, a
            t[0] = U8(float(tb) / 255 * share), t[1] = U8(float(tg) / 255 * share),
            t[2] = U8(float(tr) / 255 * share);
            // With keep at 255, no tint and no grain in this byte, Finish leaves the frame's alpha
            // as it is.
            t[3] = 0;
        }
    // The grain: 128 rows of noise, each a little over a screen wide, so that any shift of the tiles is a
    // plain offset into them.
    const size_t stride = (size_t(w_) + 128) * 4;
    grainRows_.assign(128 * stride, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < w_ + 128; ++x) {
            const uint8_t g = uint8_t(Div255(noise_[size_t(y) * 128 + size_t(x & 127)] * grainA));
            uint8_t* o = &grainRows_[size_t(y) * stride + size_t(x) * 4];
            o[0] = o[1] = o[2] = g;
        }
}

namespace {
// One row's bytes: the world under the darkness's light map (and its colour, when it has one).
void Darken(uint8_t* out, const uint8_t* world, const uint8_t* light, const uint8_t* tint, size_t n) {
    // The test sits outside the loops so that each stays simple enough for the compiler to
    // vectorise. `out` may be the same row as `world`, as each byte depends only on its own
    // position.
    if (tint) {
        for (size_t i = 0; i < n; ++i) {
            // World 200 under light 128 gives 100, and a tint of 20 makes it 120. The wider type
            // holds the sum until it is capped.
            const uint32_t c = uint32_t(Div255(world[i] * light[i])) + tint[i];
            out[i] = uint8_t(c > 255 ? 255 : c);
        }
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = uint8_t(Div255(world[i] * light[i]));
    }
}
// One row's bytes through the post effect's factors.
void Finish(uint8_t* out, const uint8_t* x, const uint8_t* keep, const uint8_t* tint, const uint8_t* grain,
            size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // Frame value times keep, plus tint, plus grain, capped at 255. This too can work in
        // place.
        const uint32_t c = uint32_t(Div255(x[i] * keep[i])) + tint[i] + grain[i];
        out[i] = uint8_t(c > 255 ? 255 : c);
    }
}
}  // namespace

// One pass over the frame for the pending darkness and, if given, the post effect. Without a red
// shift or pulse each row is changed in place; otherwise it is built in row_ and copied back.
void SoftBackend::Compose(const PostDraw* p) {
    const bool dark = darkPending_;
    darkPending_ = false;
    const bool tintMap = dark && tinted_;
    int pulse = 0, tintA = 0, vignetteA = 0, grainA = 0, shift = 0;
    if (p) {
        // In pixels, by frame width: strength 1 at 1920 gives 7.68, thus 8. Once the effect is on,
        // it shifts by at least one pixel, so it shows on small frames too.
        if (p->chromatic > 0.01f) shift = std::max(1, int(std::lround(p->chromatic * 0.004f * float(w_))));
        if (p->pulse > 0.003f) pulse = U8(p->pulse * 0.22f);
        // Rounded to 64ths so that a tint fading in or out rebuilds the factor tables only when it
        // crosses a step, not in each frame. Vignette and grain are stepped for the same reason.
        if (p->tint.a > 0.003f) tintA = U8(std::round(p->tint.a * 64) / 64);
        if (p->vignette > 0.003f) vignetteA = int(std::round(std::clamp(p->vignette, 0.0f, 1.0f) * 64));
        // Full grain gives 0.16 * 32 = 5.12, rounded to 5 of 32 steps.
        if (p->grain > 0.003f) grainA = U8(std::round(std::clamp(p->grain * 0.16f, 0.0f, 1.0f) * 32) / 32);
    }
    const bool post = tintA || vignetteA || grainA;
    if (!dark && !post && !pulse && !shift) return;
    // Must run before the loop, which takes pointers into the tables it may resize.
    if (post) MakeFactors(*p, tintA, vignetteA, grainA);
    // Multiplying scatters neighbouring frame numbers, so the grain jumps about from frame to
    // frame instead of sliding.
    const uint32_t hsh = p ? p->frame * 2654435761u : 0;
    // ox is at most 127, and a grain row holds w_ + 128 pixels, so the shifted row still has w_
    // pixels to read. The stride must match the one in MakeFactors.
    const size_t ox = hsh % 128u, oy = (hsh >> 8) % 128u, stride = (size_t(w_) + 128) * 4;
    const size_t n = size_t(w_) * 4;
    row_.resize(size_t(w_));
    uint8_t* tmp = reinterpret_cast<uint8_t*>(row_.data());
    for (int y = 0; y < h_; ++y) {
        const size_t at = size_t(y) * size_t(w_);
        uint8_t* out = reinterpret_cast<uint8_t*>(&fb_[at]);
        const uint8_t* light = reinterpret_cast<const uint8_t*>(&light_[at]);
        const uint8_t* tm = tintMap ? reinterpret_cast<const uint8_t*>(&tintMap_[at]) : nullptr;
        const uint8_t* keep = post ? &keep_[at * 4] : nullptr;
        const uint8_t* share = post ? &tintShare_[at * 4] : nullptr;
        const uint8_t* grain = post ? &grainRows_[((size_t(y) + oy) & 127) * stride + ox * 4] : nullptr;
        if (!shift && !pulse) {
            if (dark) Darken(out, out, light, tm, n);
            if (post) Finish(out, out, keep, share, grain, n);
            continue;
        }
        // The split reads red from further left, so the row is darkened aside first.
        if (dark)
            Darken(tmp, out, light, tm, n);
        else
            std::memcpy(tmp, out, n);
        if (shift || pulse) {
            Px* px = row_.data();
            // From right to left, because red comes from pixels further left and these must not
            // have been changed yet.
            for (int x = w_ - 1; x >= 0; --x) {
                // The first `shift` pixels have no source in the frame and get no red of their
                // own.
                int r = shift ? (x >= shift ? soft::R(px[x - shift]) : 0) : soft::R(px[x]);
                r = std::min(255, r + pulse);
                // Replaces the red bits alone; alpha, green and blue stay in place.
                px[x] = (px[x] & 0xFF00FFFFu) | Px(r) << 16;
            }
        }
        if (post)
            Finish(out, tmp, keep, share, grain, n);
        else
            std::memcpy(out, tmp, n);
    }
}

// The roll needs the darkness in the frame first, as the light map is not turned with it. Tint,
// vignette and grain come after the turn, so they stay upright on screen.
void SoftBackend::PostProcess(const PostDraw& p) {
    if (p.roll != 0) {
        if (darkPending_) Compose(nullptr);
        Turn(p.roll, p.zoom);
    }
    Compose(&p);
}

// The camera's small roll: the finished world turned clockwise by `deg` around the centre and scaled by
// `zoom` (which covers the corners), nearest pixel; each row walks its source line with a fixed step.
void SoftBackend::Turn(float deg, float zoom) {
    // Needs the frame's size because each pixel is written below and the buffer then becomes the
    // frame.
    turned_.resize(fb_.size());
    float s, c;
    math::SinCosDeg(deg, s, c);
    // Walking back from screen to source divides by the zoom, so zoom must not be 0; above 1 it
    // reads a smaller area and enlarges it.
    const float cx = float(w_) * 0.5f, cy = float(h_) * 0.5f, k = 1.0f / zoom;
    for (int y = 0; y < h_; ++y) {
        const float dy = float(y) + 0.5f - cy;
        // The source of (x, y) is the point turned back by `deg`, unscaled.
        float sx = ((0.5f - cx) * c + dy * s) * k + cx, sy = (-(0.5f - cx) * s + dy * c) * k + cy;
        const float stepX = c * k, stepY = -s * k;
        Px* out = &turned_[size_t(y) * size_t(w_)];
        for (int x = 0; x < w_; ++x, sx += stepX, sy += stepY) {
            // Floor, not a plain cut to int: -0.5 must become -1 and be rejected, where a cut
            // would give 0 and smear the edge.
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            out[x] = (ix >= 0 && iy >= 0 && ix < w_ && iy < h_) ? fb_[size_t(iy) * size_t(w_) + size_t(ix)]
                                                                : Px(0xFF000000u);
        }
    }
    fb_.swap(turned_);
}

// Hands out the finished frame, top row first, as r, g, b, a bytes. Pending darkness is applied
// first, so reading in the middle of a frame fixes it in place for later drawing.
bool SoftBackend::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (darkPending_) Compose(nullptr);
    rgba.resize(fb_.size() * 4);
    // RGBA bytes are, read as a little-endian word, a << 24 | b << 16 | g << 8 | r.
    std::vector<uint32_t> words(fb_.size());
    for (size_t i = 0; i < fb_.size(); ++i) {
        const Px p = fb_[i];
        // Swaps red and blue and keeps the rest: 0xFF112233 becomes 0xFF332211, stored on a
        // little-endian machine as 11 22 33 FF.
        words[i] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(rgba.data(), words.data(), rgba.size());
    } else {
        for (size_t i = 0; i < fb_.size(); ++i) {
            const Px p = fb_[i];
            rgba[4 * i] = uint8_t(soft::R(p)), rgba[4 * i + 1] = uint8_t(soft::G(p));
            rgba[4 * i + 2] = uint8_t(soft::B(p)), rgba[4 * i + 3] = uint8_t(soft::A(p));
        }
    }
    w = w_;
    h = h_;
    return true;
}

// Applies darkness that no post effect took up, shows the frame if there is a window, and clears
// out old text lines. The last part also runs offscreen, so long runs do not pile up text.
void SoftBackend::Present() {
    if (darkPending_) Compose(nullptr);
    if (presenter_) {
        if (!screen_)
            screen_ =
                SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w_, h_);
        if (screen_) {
            // The pitch is in bytes: four for each pixel of a row.
            SDL_UpdateTexture(screen_, nullptr, fb_.data(), w_ * 4);
            SDL_RenderCopy(presenter_, screen_, nullptr, nullptr);
            SDL_RenderPresent(presenter_);
        }
    }
    constexpr int kTextEvictFrames = 120;
    // Looks through the lines once every 120 frames, so a line goes at most 240 frames after its
    // last use.
    if (frame_ % kTextEvictFrames == 0)
        for (auto it = text_.begin(); it != text_.end();) {
            if (frame_ - it->second.used > kTextEvictFrames)
                it = text_.erase(it);
            else
                ++it;
        }
}

void SoftBackend::FillRect(const Rect& r, Color c) {
    if (darkPending_) Compose(nullptr);
    // Pixels whose centres lie in the rect.
    const int x0 = std::max(0, int(std::ceil(r.x - 0.5f))),
              x1 = std::min(w_, int(std::ceil(r.x + r.w - 0.5f)));
    const int y0 = std::max(0, int(std::ceil(r.y - 0.5f))),
              y1 = std::min(h_, int(std::ceil(r.y + r.h - 0.5f)));
    const int cr = U8(c.r), cg = U8(c.g), cb = U8(c.b), ca = U8(c.a);
    if (ca == 0) return;
    for (int y = y0; y < y1; ++y) {
        Px* row = &fb_[size_t(y) * size_t(w_)];
        if (ca == 255)
            std::fill(row + x0, row + x1, Pack(255, cr, cg, cb));
        else if (x0 < x1)
            soft::BlendSpan(row + x0, x1 - x0, cr, cg, cb, ca);
    }
}

// The overlay's version: it turns around the middle of the rect and multiplies by `tint`, which
// goes into Sample's `mod`. The last colour has alpha 0 and so switches the blended tint off.
// Without a sprite the rect is filled, and the angle is not used.
void SoftBackend::DrawSprite(const Sprite* s, const Rect& r, Color tint, float angleDeg) {
    if (!s) return FillRect(r, tint);
    if (darkPending_) Compose(nullptr);
    const Image* im = OriginalOf(s);
    if (!im) return;
    Sample(*im, r.x, r.y, r.w, r.h, r.w * 0.5f, r.h * 0.5f, angleDeg, false, false, tint, {1, 1, 1, 0});
}

// Cuts the sprite into three by three slices: corners keep their proportions, edges stretch one
// way and the middle both ways.
void SoftBackend::DrawSprite9(const Sprite* s, const Rect& r, float borderPx, Color tint, float cornerScale) {
    if (!s) return FillRect(r, tint);
    if (darkPending_) Compose(nullptr);
    const Image* im = OriginalOf(s);
    if (!im) return;
    const int sw = s->width, sh = s->height;
    // At most half the shorter side, or the slices would overlap: a border of 30 on a 48 x 48
    // sprite becomes 24, which leaves no middle.
    const int b = std::clamp(int(std::lround(borderPx)), 0, std::min(sw, sh) / 2);
    // The corner's size on screen, cut down in small rects so that opposite corners meet and do
    // not cross.
    const float d = std::min({float(b) * std::max(cornerScale, 0.0f), r.w * 0.5f, r.h * 0.5f});
    const int sx[4] = {0, b, sw - b, sw}, sy[4] = {0, b, sh - b, sh};
    const float dx[4] = {r.x, r.x + d, r.x + r.w - d, r.x + r.w},
                dy[4] = {r.y, r.y + d, r.y + r.h - d, r.y + r.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Slices without a width or height, such as the corners at border 0, have nothing to
            // draw.
            if (sx[i + 1] - sx[i] <= 0 || sy[j + 1] - sy[j] <= 0 || dx[i + 1] - dx[i] <= 0 ||
                dy[j + 1] - dy[j] <= 0)
                continue;
            // Neighbouring slices share the same edge values, and with Sample's half-open test
            // they meet without a gap or a doubled line.
            Sample(*im, dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j], 0, 0, 0, false, false, tint,
                   {1, 1, 1, 0}, sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]);
        }
}

// Returns the rendered image of one line, made on first use and kept until Present evicts it. The
// text is rendered in white, so Blit's modulation can give it any colour and one image serves them
// all.
const SoftBackend::TextImage* SoftBackend::Line(const std::string& line, int px) {
    // The separator keeps size and text apart: without it, size 1 with "23" and size 12 with "3"
    // would share a key.
    std::string key = std::to_string(px) + '\x1f' + line;
    auto it = text_.find(key);
    if (it == text_.end()) {
        TextImage t;
        if (TTF_Font* f = sdl::FontCache::Get().Font(px))
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                // Brought to the frame's own pixel layout, so that rows can be copied directly.
                if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                    t.image.w = c->w;
                    t.image.h = c->h;
                    t.image.px.resize(size_t(c->w) * size_t(c->h));
                    // Row by row, because a surface's pitch may be wider than its pixels.
                    for (int y = 0; y < c->h; ++y)
                        std::memcpy(&t.image.px[size_t(y) * size_t(c->w)],
                                    static_cast<const uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch),
                                    size_t(c->w) * 4);
                    t.image.CutRuns();
                    SDL_FreeSurface(c);
                }
                SDL_FreeSurface(s);
            }
        // Stored even when rendering failed, so a missing font is not tried again for the same
        // line at each draw.
        it = text_.emplace(std::move(key), std::move(t)).first;
    }
    it->second.used = frame_;
    return &it->second;
}

// Splits the text into lines, places the block by the vertical alignment and each line by the
// horizontal one. Text may run beyond the rect; only the frame clips it.
void SoftBackend::DrawText(std::string_view text, const Rect& r, float pixelHeight, Color c, TextAlignH h,
                           TextAlignV v, bool wrap) {
    if (darkPending_) Compose(nullptr);
    // The size is rounded to whole pixels, which also lets nearly equal sizes share fonts and line
    // images.
    const int px = std::max(1, int(std::lround(pixelHeight)));
    auto lay = sdl::FontCache::Get().Layout(text, px, wrap ? int(std::floor(r.w)) : 0);
    float y = r.y;
    if (v == TextAlignV::Middle)
        y = r.y + (r.h - float(lay.height)) * 0.5f;
    else if (v == TextAlignV::Bottom)
        y = r.y + r.h - float(lay.height);
    // The step to the next line is in the loop header, so that empty lines skipped by `continue`
    // still take up their height.
    for (size_t i = 0; i < lay.lines.size(); ++i, y += float(lay.lineHeight)) {
        if (lay.lines[i].empty()) continue;
        const TextImage* t = Line(lay.lines[i], px);
        if (!t || t->image.px.empty()) continue;
        float x = r.x;
        if (h == TextAlignH::Center)
            x = r.x + (r.w - float(t->image.w)) * 0.5f;
        else if (h == TextAlignH::Right)
            x = r.x + r.w - float(t->image.w);
        // Rounded to whole pixels, as Blit copies without resampling and the glyph edges stay
        // sharp.
        Blit(t->image, int(std::lround(x)), int(std::lround(y)), c, {1, 1, 1, 0});
    }
}

Vec2 SoftBackend::MeasureText(std::string_view text, float pixelHeight, float wrapWidth) {
    return Overlays::MeasureText(text, pixelHeight, wrapWidth);
}

}  // namespace

// Start must run before the backend is used, so the two are tied together here; a failed start
// gives null instead of a half-made backend.
std::unique_ptr<RenderBackend> CreateSoftBackend(const EngineConfig& config) {
    auto b = std::make_unique<SoftBackend>();
    if (!b->Start(config)) return nullptr;
    return b;
}

}  // namespace eng
