// The SDL_Renderer backend: a window (accelerated renderer when the driver has one, software otherwise) or,
// offscreen, the software renderer on a memory surface, which needs no window and works under any video
// driver.
//
// The darkness is a light map built only with blend modes that every SDL renderer has (the software renderer
// refuses custom ones): a target cleared to 1 - a (a = how dark), on which the vision cone and the lights are
// drawn with BLEND, their alpha saying how much they open, so that overlapping openings combine as
// 1 - (1 - x)(1 - y) in any order. The world is then multiplied by the map (MOD). A darkness colour other
// than black adds a second map, cleared to colour x a and darkened by the same shapes drawn black, added over
// the world (ADD).
//
// The software renderer is slow at scaled, rotated or colour-modulated copies and fast at straight 1:1
// copies, so there sprites are drawn from copies made once at their on-screen size and quarter turn (a small
// cache, trimmed by least recent use), and the vignette is made at the screen's size.
#include <SDL.h>

#include <algorithm>
#include <cmath>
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

namespace eng {
namespace {

// Clamps before rounding, so values out of range saturate instead of wrapping: 0.5 gives 128 and
// 1.7 gives 255.
Uint8 U8(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {U8(c.r), U8(c.g), U8(c.b), U8(c.a)};
}
// Smoothstep: flat at both ends, so fades start and stop without a visible edge. It expects t in
// 0..1, which the callers ensure; 0.25 gives about 0.156.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Inner radii are rounded to this many steps, which bounds the number of gradient textures kept.
constexpr int kGradientLevels = 16;
constexpr int kMinWindowSide = 320;
constexpr int kTextEvictFrames = 120;

// Draws the world, the darkness, the post effect and the overlays with one SDL_Renderer, whose
// textures it caches. Start must succeed before anything else is called. BeginFrame picks the
// target for the world, DrawDarkness works on that target, and PostProcess moves it to the output,
// where the overlays follow. ReadPixels has to come before Present, because the back buffer's
// content is not defined afterwards.
class SdlBackend final : public RenderBackend, public OverlayContext {
public:
    ~SdlBackend() override;
    bool Start(const EngineConfig& config);

    const std::string& Name() const override { return name_; }
    bool Draws() const override { return true; }
    bool Software() const override { return software_; }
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
    OverlayContext* Overlay() override { return this; }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;
    void Present() override;

    // OverlayContext.
    using OverlayContext::DrawSprite9;
    int ScreenWidth() const override { return w_; }
    int ScreenHeight() const override { return h_; }
    void FillRect(const Rect& r, Color c) override;
    void DrawSprite(const Sprite* s, const Rect& r, Color tint, float angleDeg) override;
    void DrawSprite9(const Sprite* s, const Rect& r, float borderPx, Color tint, float cornerScale) override;
    void DrawText(std::string_view text, const Rect& r, float pixelHeight, Color c, TextAlignH h,
                  TextAlignV v, bool wrap) override;
    Vec2 MeasureText(std::string_view text, float pixelHeight, float wrapWidth) override;

private:
    // The textures of one sprite. The silhouette is made when a tint first needs it; `failed`
    // stops a broken sprite from being decoded and logged again on each draw.
    struct Tex {
        SDL_Texture* tex = nullptr;
        SDL_Texture* silhouette = nullptr;
        uint32_t generation = 0;
        bool failed = false;
    };
    // Whatever changes the baked pixels must be part of this key. Colour and alpha are left out
    // because they are applied as texture mods when the copy is drawn.
    struct VariantKey {
        const Sprite* sprite;
        uint32_t generation;
        int w, h;
        int quarter;  // clockwise quarter turns on screen
        bool flipX, flipY, silhouette;
        bool operator==(const VariantKey&) const = default;
    };
    struct VariantHash {
        // Equality compares the full key, so a collision here costs time but cannot return the
        // wrong copy.
        size_t operator()(const VariantKey& k) const {
            size_t h = std::hash<const void*>()(k.sprite) ^ (size_t(k.generation) << 1);
            h = h * 1099511628211ull ^ size_t(k.w) * 2654435761u ^ size_t(k.h) * 40503u;
            return h ^ size_t(k.quarter) << 3 ^ size_t(k.flipX) << 5 ^ size_t(k.flipY) << 6 ^
                   size_t(k.silhouette) << 7;
        }
    };
    struct Variant {
        SDL_Texture* tex = nullptr;
        size_t bytes = 0;
        int64_t used = 0;
    };
    // A null `tex` records a line that could not be rendered, so it is not tried again while the
    // entry lives.
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int64_t used = 0;
    };
    Tex* Texture(const Sprite* s);
    SDL_Texture* Silhouette(const Sprite* s, Tex& t);
    SDL_Texture* MakeTexture(int w, int h, const uint8_t* rgba);
    SDL_Texture* Target(SDL_Texture*& t);
    SDL_Texture* VariantTexture(const VariantKey& k);
    void TrimVariants();
    SDL_Texture* Gradient(float innerFraction);
    SDL_Texture* Dot();
    SDL_Texture* Vignette(float strength);
    SDL_Texture* Grain(float strength);
    SDL_Texture* Wash(Color c);
    void Geometry(const std::vector<Vertex2D>& v, const std::vector<int>& idx, Color mul, bool keepAlpha);
    void Lights(const std::vector<LightDraw>& lights, bool black);
    void Openings(const DarknessDraw& d, Color c);
    // Draws `t` (or, on the software renderer, a copy made at the drawn size) with colour and alpha mods.
    void Copy(SDL_Texture* t, const SpriteDraw& d, bool silhouette, Color mods);
    const TextTex* Line(const std::string& line, int px);
    void DropRenderer();
    bool StartOffscreen(int w, int h);
    void FollowScreenSize();
    void ReadPixelRatio();

    // After a successful Start, r_ draws either into window_ or into surface_; the other one is
    // null.
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    bool videoInit_ = false;
    std::string name_;
    // w_ and h_ are the output size in pixels. targetW_ and targetH_ are the size the screen-sized
    // targets were made for, compared in BeginFrame.
    int w_ = 0, h_ = 0, targetW_ = 0, targetH_ = 0;
    SDL_Texture* scene_ = nullptr;
    SDL_Texture* light_ = nullptr;
    SDL_Texture* tintMap_ = nullptr;
    // Not owned: it is scene_ while the world is drawn into a texture, or null when drawing goes
    // straight to the output.
    SDL_Texture* worldTarget_ = nullptr;
    SDL_Texture* gradients_[kGradientLevels] = {};
    SDL_Texture* dot_ = nullptr;
    SDL_Texture* vignette_ = nullptr;
    SDL_Texture* grain_ = nullptr;
    std::unordered_map<const Sprite*, Tex> textures_;
    std::unordered_map<std::string, TextTex> text_;
    std::unordered_map<VariantKey, Variant, VariantHash> variants_;
    // The sum of `bytes` over variants_; adding or erasing an entry must adjust it, or trimming
    // works from a wrong total.
    size_t variantBytes_ = 0;
    bool software_ = false;
    // The strength baked into the current texture; -1 matches no real level.
    float vignetteLevel_ = -1;
    int vignetteW_ = 0, vignetteH_ = 0;
    float grainLevel_ = -1;
    SDL_Texture* wash_ = nullptr;
    uint32_t washColor_ = 0;
    int washW_ = 0, washH_ = 0;
    // Scratch vertices, kept between calls to reuse the allocation.
    std::vector<SDL_Vertex> sv_;
    // Counts BeginFrame calls and stamps cache entries with their last use.
    int64_t frame_ = 0;
};

// The renderer goes before the window or surface it draws into, and the video subsystem goes last.
SdlBackend::~SdlBackend() {
    DropRenderer();
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Frees the renderer with everything made from it. Textures belong to their renderer, so they are
// destroyed first and the caches emptied; a handle left behind would dangle once the renderer is
// gone. The caches then refill on demand with the next renderer.
void SdlBackend::DropRenderer() {
    auto kill = [](SDL_Texture*& t) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    };
    if (!r_) return;
    for (auto& [s, t] : textures_) {
        kill(t.tex);
        kill(t.silhouette);
    }
    for (auto& [k, t] : text_) kill(t.tex);
    for (auto& [k, v] : variants_) kill(v.tex);
    for (auto& g : gradients_) kill(g);
    kill(scene_), kill(light_), kill(tintMap_), kill(dot_), kill(vignette_), kill(grain_), kill(wash_);
    textures_.clear();
    text_.clear();
    variants_.clear();
    variantBytes_ = 0;
    vignetteLevel_ = grainLevel_ = -1;
    // A zero size makes the next BeginFrame treat the screen targets as outdated.
    targetW_ = targetH_ = 0;
    SDL_DestroyRenderer(r_);
    r_ = nullptr;
}

bool SdlBackend::StartOffscreen(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) r_ = SDL_CreateSoftwareRenderer(surface_);
    if (!r_) {
        Log::Error(std::string("render: cannot create the offscreen renderer: ") + SDL_GetError());
        return false;
    }
    // Stored on success only, so FollowScreenSize can still fall back to the previous size after a
    // failed resize.
    w_ = w;
    h_ = h;
    return true;
}

// Offscreen the screen's size is whatever was set last (a test or a flag resizing the run): a new surface at
// it, and a renderer on that, whose textures are made again as they are needed.
void SdlBackend::FollowScreenSize() {
    // The same minimum of 16 as in Start. Clamping before the comparison matters: a 10x10 screen
    // becomes 16x16 once instead of being rebuilt on each frame.
    const int w = std::max(Screen::width(), 16), h = std::max(Screen::height(), 16);
    if (w == w_ && h == h_) return;
    DropRenderer();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (!StartOffscreen(w, h)) {
        Log::Error("render: cannot resize the offscreen screen to " + std::to_string(w) + "x" +
                   std::to_string(h));
        StartOffscreen(std::max(w_, 16), std::max(h_, 16));
    }
}

// Tries the choices in order: a window with an accelerated renderer, the same window with the
// software one, and offscreen when video or the window is unavailable. A window for which no
// renderer can be created ends in false, not in offscreen.
bool SdlBackend::Start(const EngineConfig& config) {
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const int w = std::max(config.PixelWidth(), 16), h = std::max(config.PixelHeight(), 16);
    if (config.video == EngineConfig::Video::Window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warning(std::string("render: no video (") + SDL_GetError() +
                         "); rendering offscreen instead");
        } else {
            // Remembered so that the destructor shuts down video only if it was started here.
            videoInit_ = true;
            int ww = config.DpWidth(), wh = config.DpHeight();
#ifndef __EMSCRIPTEN__
            // In the browser the page sizes the canvas.
            SDL_Rect usable;
            if (!config.SizeGiven() && SDL_GetDisplayUsableBounds(0, &usable) == 0)
                WindowSizeForDisplay(usable.w, usable.h, ww, wh);
#endif
            window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       ww, wh, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window_) SDL_SetWindowMinimumSize(window_, kMinWindowSide, kMinWindowSide);
            if (!window_) {
                Log::Warning(std::string("render: cannot open a window (") + SDL_GetError() +
                             "); rendering offscreen instead");
            } else {
                // Target textures are requested because the scene and the darkness maps are drawn
                // into them.
                Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
                if (Application::Options().vSyncCount > 0) flags |= SDL_RENDERER_PRESENTVSYNC;
                r_ = SDL_CreateRenderer(window_, -1, flags);
                if (!r_) r_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                if (!r_) {
                    Log::Error(std::string("render: cannot create a renderer: ") + SDL_GetError());
                    return false;
                }
            }
        }
    }
    if (!r_ && !StartOffscreen(w, h)) return false;
    SDL_RendererInfo info;
    name_ = SDL_GetRendererInfo(r_, &info) == 0 && info.name ? info.name : "sdl";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || name_ == "software";
    if (!SDL_RenderTargetSupported(r_))
        Log::Warning("render: the renderer '" + name_ + "' has no render targets; the darkness is not drawn");
    // On a high-density display the output has more pixels than the window has units, so the size
    // is taken from the renderer.
    if (window_) {
        SDL_GetRendererOutputSize(r_, &w_, &h_);
        ReadPixelRatio();
    }
    return true;
}

// Pixels per window unit: an output 2560 wide in a window 1280 wide gives 2. A zero width leaves
// the previous ratio in place.
void SdlBackend::ReadPixelRatio() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && w_ > 0) Screen::SetPixelRatio(float(w_) / float(ww));
}

// `rgba` must hold w * h * 4 bytes, top row first. Textures start with alpha blending and nearest
// sampling; Gradient and Vignette switch theirs to linear where that is fast.
SDL_Texture* SdlBackend::MakeTexture(int w, int h, const uint8_t* rgba) {
    // The output's own format: the software renderer copies it without converting.
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    std::vector<uint32_t> argb(size_t(w) * size_t(h));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                      w * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// Finds or makes the texture of a sprite, and returns null when its pixels cannot be used. A
// changed generation throws away what was cached for the earlier sprite at this address, including
// its failure mark.
SdlBackend::Tex* SdlBackend::Texture(const Sprite* s) {
    Tex& t = textures_[s];
    if (t.generation != s->Generation()) {  // a new sprite at a reused address
        if (t.tex) SDL_DestroyTexture(t.tex);
        if (t.silhouette) SDL_DestroyTexture(t.silhouette);
        t = Tex{};
        t.generation = s->Generation();
    }
    if (!t.tex && !t.failed) {
        const auto& px = s->Pixels();
        // Pixels() is empty after a failed decode, and a wrong length would make MakeTexture read
        // past the buffer.
        if (px.size() == size_t(s->width) * size_t(s->height) * 4 && !px.empty())
            t.tex = MakeTexture(s->width, s->height, px.data());
        if (!t.tex) {
            t.failed = true;
            Log::Error("render: cannot make a texture for sprite '" + s->path + "'");
        }
    }
    return t.tex ? &t : nullptr;
}

// Whitens the colours but keeps alpha. White times the colour mod is the mod itself, so the
// sprite's shape can be painted in one flat colour.
SDL_Texture* SdlBackend::Silhouette(const Sprite* s, Tex& t) {
    if (!t.silhouette) {
        std::vector<uint8_t> px = s->Pixels();
        for (size_t i = 0; i + 3 < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
        t.silhouette = MakeTexture(s->width, s->height, px.data());
    }
    return t.silhouette;
}

// Returns a copy of the sprite already scaled, turned and flipped to its on-screen pixels. It goes
// through the destination pixels and looks up the nearest source pixel for each, so enlarging
// leaves no holes. Null tells Copy to draw the ordinary texture instead.
SDL_Texture* SdlBackend::VariantTexture(const VariantKey& k) {
    auto it = variants_.find(k);
    if (it == variants_.end()) {
        const Sprite* s = k.sprite;
        const auto& src = s->Pixels();
        const int sw = s->width, sh = s->height;
        if (src.size() != size_t(sw) * size_t(sh) * 4 || src.empty()) return nullptr;
        const bool odd = k.quarter % 2 == 1;
        // An odd quarter turn swaps the sides: a sprite covering 16x48 on screen was 48x16 before
        // the turn.
        const float w = float(odd ? k.h : k.w), h = float(odd ? k.w : k.h);  // size before the turn
        std::vector<uint32_t> out(size_t(k.w) * size_t(k.h));
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                // Back from the screen to the unturned rect: turn the offset from the centre the other way.
                float u = float(x) + 0.5f - float(k.w) * 0.5f, v = float(y) + 0.5f - float(k.h) * 0.5f,
                      pu = u, pv = v;
                // With one clockwise turn the top of the screen image comes from the sprite's
                // left: offset (0, -20) maps back to (-20, 0).
                if (k.quarter == 1)
                    pu = v, pv = -u;
                else if (k.quarter == 2)
                    pu = -u, pv = -v;
                else if (k.quarter == 3)
                    pu = -v, pv = u;
                // Pixel centres are scaled to source columns: 16 pixels drawn 32 wide give 15.75
                // at x = 31, so column 15. The clamp catches rounding at the edges.
                int sx = std::clamp(int((pu + w * 0.5f) / w * float(sw)), 0, sw - 1);
                int sy = std::clamp(int((pv + h * 0.5f) / h * float(sh)), 0, sh - 1);
                // Flips act on source coordinates, so the sprite is mirrored first and turned
                // afterwards.
                if (k.flipX) sx = sw - 1 - sx;
                if (k.flipY) sy = sh - 1 - sy;
                const uint8_t* p = &src[(size_t(sy) * size_t(sw) + size_t(sx)) * 4];
                uint32_t r = p[0], g = p[1], b = p[2];
                if (k.silhouette) r = g = b = 255;
                out[size_t(y) * size_t(k.w) + size_t(x)] = uint32_t(p[3]) << 24 | r << 16 | g << 8 | b;
            }
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, k.w, k.h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, out.data(), k.w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        Variant var{t, out.size() * 4, frame_};
        variantBytes_ += var.bytes;
        it = variants_.emplace(k, var).first;
        // The new entry carries the current frame number, which trimming spares, so `it` stays
        // valid here.
        TrimVariants();
    }
    it->second.used = frame_;
    return it->second.tex;
}

// Once the copies exceed 128 MB, the longest unused go until 96 MB remain; the gap avoids sorting
// again at the next insertion. Copies used in this frame are kept, so the total can stay above the
// budget. One of 1920x1080 takes about 8.3 MB.
void SdlBackend::TrimVariants() {
    constexpr size_t kBudget = size_t(128) << 20;
    if (variantBytes_ <= kBudget) return;
    std::vector<std::pair<int64_t, VariantKey>> old;
    for (auto& [k, v] : variants_)
        if (v.used < frame_) old.emplace_back(v.used, k);
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [used, k] : old) {
        if (variantBytes_ <= kBudget * 3 / 4) break;
        auto it = variants_.find(k);
        variantBytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.tex);
        variants_.erase(it);
    }
}

// Creates the caller's target at the current screen size on first use. An existing one is returned
// without a size check, so BeginFrame must drop outdated targets first.
SDL_Texture* SdlBackend::Target(SDL_Texture*& t) {
    if (!t) {
        t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    return t;
}

// A white disc whose alpha is full up to innerFraction of the radius and fades to zero at the rim.
// The fraction is rounded to one of 16 levels: 0.5 becomes level 8, an inner radius of about 0.53.
SDL_Texture* SdlBackend::Gradient(float innerFraction) {
    int level = std::clamp(int(std::lround(innerFraction * (kGradientLevels - 1))), 0, kGradientLevels - 1);
    SDL_Texture*& g = gradients_[level];
    if (!g) {
        const int n = 128;
        float q = float(level) / float(kGradientLevels - 1);
        std::vector<uint8_t> px(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // Testing r <= q first keeps the division away from q = 1, where 1 - q would be
                // zero.
                float a = r <= q ? 1.0f : r >= 1 ? 0.0f : 1.0f - Smooth((r - q) / (1 - q));
                uint8_t* p = &px[(size_t(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = U8(a);
            }
        g = MakeTexture(n, n, px.data());
        if (g && !software_) SDL_SetTextureScaleMode(g, SDL_ScaleModeLinear);  // linear is a slow path there
    }
    return g;
}

// A small soft white dot, which DrawSprite uses for draws that carry no sprite.
SDL_Texture* SdlBackend::Dot() {
    if (!dot_) {
        const int n = 16;
        std::vector<uint8_t> px(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                uint8_t* p = &px[(size_t(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = U8(r >= 1 ? 0.0f : 1.0f - Smooth(r));
            }
        dot_ = MakeTexture(n, n, px.data());
    }
    return dot_;
}

SDL_Texture* SdlBackend::Vignette(float strength) {
    // Software: made at the screen's size with the strength baked in (in 1/64 steps), so that drawing it is a
    // plain 1:1 blend. Otherwise small, stretched and faded by alpha.
    const float level = software_ ? std::round(std::clamp(strength, 0.0f, 1.0f) * 64) / 64 : 1.0f;
    const int w = software_ ? w_ : 160, h = software_ ? h_ : 90;
    // A baked texture fits one strength and one screen size, so the software path remakes it when
    // either changes. Elsewhere level, width and height are constants and the first texture stays.
    if (vignette_ && (level != vignetteLevel_ || (software_ && (w != vignetteW_ || h != vignetteH_)))) {
        SDL_DestroyTexture(vignette_);
        vignette_ = nullptr;
    }
    if (!vignette_) {
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (float(x) + 0.5f) / float(w) * 2 - 1, dy = (float(y) + 0.5f) / float(h) * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);  // 1 in the corners
                // Clear within 0.35 of the way to the corner, then darkening. The middle of a
                // screen edge has r of about 0.71 and alpha of about 0.57, a corner has 1, both
                // before the level.
                float a = Smooth(std::clamp((r - 0.35f) / 0.65f, 0.0f, 1.0f)) * level;
                uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = p[1] = p[2] = 0;
                p[3] = U8(a);
            }
        vignette_ = MakeTexture(w, h, px.data());
        if (vignette_ && !software_) SDL_SetTextureScaleMode(vignette_, SDL_ScaleModeLinear);
        vignetteLevel_ = level;
        vignetteW_ = w;
        vignetteH_ = h;
    }
    return vignette_;
}

// One 128x128 tile of grey noise that PostProcess repeats over the screen. A requested strength of
// 0.16 is baked as 5/32 on the software renderer.
SDL_Texture* SdlBackend::Grain(float strength) {
    // Software: the strength is baked into the alpha (in 1/32 steps); alpha mods are slow there.
    const float level = software_ ? std::round(std::clamp(strength, 0.0f, 1.0f) * 32) / 32 : 1.0f;
    if (grain_ && level != grainLevel_) {
        SDL_DestroyTexture(grain_);
        grain_ = nullptr;
    }
    if (!grain_) {
        const int n = 128;
        std::vector<uint8_t> px(size_t(n) * n * 4);
        // A fixed start value gives the same noise on each run. It must not be zero, because this
        // xorshift would then produce nothing but zeros.
        uint32_t s = 2463534242u;
        for (size_t i = 0; i < px.size(); i += 4) {
            s ^= s << 13, s ^= s >> 17, s ^= s << 5;
            px[i] = px[i + 1] = px[i + 2] = uint8_t(s >> 24);
            px[i + 3] = U8(level);
        }
        grain_ = MakeTexture(n, n, px.data());
        grainLevel_ = level;
    }
    return grain_;
}

// Caches one colour at one size. PostProcess rounds the alpha to 1/64 steps, so a slowly fading
// tint does not force a new screen-sized texture on each frame. Null makes the caller fill a
// rectangle instead.
SDL_Texture* SdlBackend::Wash(Color c) {
    // A flat colour over the screen as a baked texture: on the software renderer a 1:1 copy beats a filled
    // rect.
    const uint32_t argb =
        uint32_t(U8(c.a)) << 24 | uint32_t(U8(c.r)) << 16 | uint32_t(U8(c.g)) << 8 | U8(c.b);
    if (wash_ && (argb != washColor_ || washW_ != w_ || washH_ != h_)) {
        SDL_DestroyTexture(wash_);
        wash_ = nullptr;
    }
    if (!wash_) {
        wash_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w_, h_);
        if (!wash_) return nullptr;
        std::vector<uint32_t> px(size_t(w_) * size_t(h_), argb);
        SDL_UpdateTexture(wash_, nullptr, px.data(), w_ * 4);
        SDL_SetTextureBlendMode(wash_, SDL_BLENDMODE_BLEND);
        washColor_ = argb;
        washW_ = w_;
        washH_ = h_;
    }
    return wash_;
}

// Brings the output size up to date, then chooses and clears the target for the world. Sizes come
// first because the targets made here, and later in DrawDarkness, use w_ and h_.
void SdlBackend::BeginFrame(Color clear, bool sceneTarget) {
    ++frame_;
    if (window_) {
        int w = 0, h = 0;
        // A failed query or an empty output keeps the last usable size, so no texture of zero size
        // is requested.
        if (SDL_GetRendererOutputSize(r_, &w, &h) == 0 && w > 0 && h > 0) w_ = w, h_ = h;
        ReadPixelRatio();
    } else {
        FollowScreenSize();
    }
    if (w_ != targetW_ || h_ != targetH_) {
        // These three have the old screen size, and Target() would hand them out again unchanged.
        for (SDL_Texture** t : {&scene_, &light_, &tintMap_})
            if (*t) SDL_DestroyTexture(*t), *t = nullptr;
        targetW_ = w_;
        targetH_ = h_;
    }
    // Without a scene texture the world goes straight to the output, and PostProcess skips its
    // zoom, roll and colour split.
    worldTarget_ = sceneTarget && SDL_RenderTargetSupported(r_) ? Target(scene_) : nullptr;
    SDL_SetRenderTarget(r_, worldTarget_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, U8(clear.r), U8(clear.g), U8(clear.b), 255);
    SDL_RenderClear(r_);
}

namespace {
// Mods stay on a texture until they are changed, so both are set before each copy; otherwise a
// sprite would inherit the colour of its last draw.
void SetMods(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, U8(c.r), U8(c.g), U8(c.b));
    SDL_SetTextureAlphaMod(t, U8(c.a));
}
}  // namespace

// Has two paths. Unturned sprites, and centred ones at quarter turns, are snapped to whole pixels
// and may use a baked copy; other angles and sprites under a pixel go through SDL's rotated copy
// at fractional positions.
void SdlBackend::Copy(SDL_Texture* t, const SpriteDraw& d, bool silhouette, Color mods) {
    SDL_RendererFlip flip =
        SDL_RendererFlip((d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0));
    const float angle = d.angle;
    const bool centred = std::abs(d.pivotX - d.w * 0.5f) < 1e-3f && std::abs(d.pivotY - d.h * 0.5f) < 1e-3f;
    const float turns = angle / 90.0f;
    // A quarter turn about an off-centre pivot also moves the sprite, and the snapping below
    // assumes the centre stays put, so that case takes the general path.
    const bool whole = turns == std::round(turns) && (angle == 0 || centred);
    if (whole) {
        // Whole pixels on every edge, so sprites that touch in the world touch on screen without seams.
        const int quarter = ((int(std::lround(turns)) % 4) + 4) % 4;
        const bool odd = quarter % 2 == 1;
        float fw = odd ? d.h : d.w, fh = odd ? d.w : d.h;
        float left = angle == 0 ? d.x - d.pivotX : d.x - fw * 0.5f,
              top = angle == 0 ? d.y - d.pivotY : d.y - fh * 0.5f;
        // Edges are rounded, not position and size. Neighbours spanning 0 to 10.4 and 10.4 to 20.8
        // get edges 0, 10 and 21: widths 10 and 11 with no gap between them.
        float x0 = std::round(left), x1 = std::round(left + fw), y0 = std::round(top),
              y1 = std::round(top + fh);
        if (x1 - x0 >= 1 && y1 - y0 >= 1) {
            const int W = int(x1 - x0), H = int(y1 - y0);
            // A new width or height bakes a new copy, hence the steadySize condition. The limit of
            // 4 million pixels holds one copy to 16 MB, an eighth of the budget.
            if (software_ && d.sprite && d.steadySize && size_t(W) * size_t(H) <= (size_t(1) << 22)) {
                VariantKey k{d.sprite, d.sprite->Generation(), W, H, quarter, d.flipX, d.flipY, silhouette};
                if (SDL_Texture* v = VariantTexture(k)) {
                    SetMods(v, mods);
                    SDL_Rect dst{int(x0), int(y0), W, H};
                    SDL_RenderCopy(r_, v, nullptr, &dst);
                    return;
                }
            }
            SetMods(t, mods);
            if (quarter == 0) {
                SDL_Rect dst{int(x0), int(y0), W, H};
                if (flip == SDL_FLIP_NONE)
                    SDL_RenderCopy(r_, t, nullptr, &dst);
                else
                    SDL_RenderCopyEx(r_, t, nullptr, &dst, 0, nullptr, flip);
            } else {
                // SDL turns the rectangle about its centre, so it is given the unturned size:
                // 16x48 on screen is passed as 48x16 around the same centre.
                float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, ww = odd ? y1 - y0 : x1 - x0,
                      hh = odd ? x1 - x0 : y1 - y0;
                SDL_FRect dst{cx - ww * 0.5f, cy - hh * 0.5f, ww, hh};
                SDL_RenderCopyExF(r_, t, nullptr, &dst, 90.0 * quarter, nullptr, flip);
            }
            return;
        }
    }
    SetMods(t, mods);
    SDL_FRect dst{d.x - d.pivotX, d.y - d.pivotY, d.w, d.h};
    // SDL expects the turning point relative to the rectangle's corner, which is how the pivot is
    // stored.
    SDL_FPoint c{d.pivotX, d.pivotY};
    SDL_RenderCopyExF(r_, t, nullptr, &dst, angle, &c, flip);
}

// Draws the sprite and then, if it has a tint, its silhouette over it. The tint's alpha is
// multiplied by the sprite's own, so the tint fades with it: 0.5 on a half transparent sprite
// covers 0.25.
void SdlBackend::DrawSprite(const SpriteDraw& d) {
    if (!d.sprite) {
        if (SDL_Texture* dot = Dot()) Copy(dot, d, false, d.color);
        return;
    }
    Tex* tex = Texture(d.sprite);
    if (!tex) return;
    Copy(tex->tex, d, false, d.color);
    if (d.tint.a > 0)
        if (SDL_Texture* s = Silhouette(d.sprite, *tex))
            Copy(s, d, true, {d.tint.r, d.tint.g, d.tint.b, d.tint.a * d.color.a});
}

// Draws untextured triangles with the vertex colours multiplied by `mul`. With keepAlpha the
// vertex alpha passes through unchanged, which preserves the feathering of the darkness openings.
// The caller sets the draw blend mode first, since SDL uses it for geometry without a texture.
void SdlBackend::Geometry(const std::vector<Vertex2D>& v, const std::vector<int>& idx, Color mul,
                          bool keepAlpha) {
    sv_.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Vertex2D& s = v[i];
        sv_[i].position = {s.x, s.y};
        sv_[i].color = {U8(s.color.r * mul.r), U8(s.color.g * mul.g), U8(s.color.b * mul.b),
                        U8(keepAlpha ? s.color.a : s.color.a * mul.a)};
        sv_[i].tex_coord = {s.u, s.v};
    }
    SDL_RenderGeometry(r_, nullptr, sv_.data(), int(sv_.size()), idx.data(), int(idx.size()));
}

void SdlBackend::DrawGeometry(const std::vector<Vertex2D>& v, const std::vector<int>& idx,
                              const Sprite* texture) {
    if (v.empty() || idx.empty()) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        Tex* tex = Texture(texture);
        // A mesh whose texture failed is left out instead of being drawn as plain coloured
        // triangles.
        if (!tex) return;
        t = tex->tex;
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    if (!t) {
        Geometry(v, idx, {1, 1, 1, 1}, false);
        return;
    }
    sv_.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) sv_[i] = {{v[i].x, v[i].y}, ToSdl(v[i].color), {v[i].u, v[i].v}};
    SDL_RenderGeometry(r_, t, sv_.data(), int(sv_.size()), idx.data(), int(idx.size()));
}

void SdlBackend::DrawGlow(const LightDraw& l) {
    // A radius of zero must not reach the division; such a light is dropped on the next line.
    SDL_Texture* g = Gradient(l.radius > 0 ? l.innerRadius / l.radius : 0);
    if (!g || l.radius <= 0) return;
    // Lights() uses the same gradient textures with BLEND, so the mode has to be set again on each
    // use.
    SDL_SetTextureBlendMode(g, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(g, U8(l.color.r), U8(l.color.g), U8(l.color.b));
    SDL_SetTextureAlphaMod(g, U8(l.glow * l.intensity * l.color.a));
    SDL_FRect dst{l.x - l.radius, l.y - l.radius, 2 * l.radius, 2 * l.radius};
    SDL_RenderCopyF(r_, g, nullptr, &dst);
}

// Paints the lights onto a darkness map, with intensity as the share opened. On a map of 0.2 a
// white light of intensity 0.5 gives 0.2 * 0.5 + 0.5 = 0.6 at its centre. For the colour map it
// paints black, removing the added darkness colour where the light opens.
void SdlBackend::Lights(const std::vector<LightDraw>& lights, bool black) {
    for (const auto& l : lights) {
        SDL_Texture* g = Gradient(l.radius > 0 ? l.innerRadius / l.radius : 0);
        if (!g || l.radius <= 0) continue;
        SDL_SetTextureBlendMode(g, SDL_BLENDMODE_BLEND);
        if (black)
            SDL_SetTextureColorMod(g, 0, 0, 0);
        else
            SDL_SetTextureColorMod(g, U8(l.color.r), U8(l.color.g), U8(l.color.b));
        SDL_SetTextureAlphaMod(g, U8(l.intensity));
        SDL_FRect dst{l.x - l.radius, l.y - l.radius, 2 * l.radius, 2 * l.radius};
        SDL_RenderCopyF(r_, g, nullptr, &dst);
    }
}

// `solid` and `soft` are index lists into the same vertices d.cut. `c` is white for the light map
// and black for the colour map.
void SdlBackend::Openings(const DarknessDraw& d, Color c) {
    // The full openings overwrite (cheaper than blending on the software renderer); the feathered edge
    // blends.
    if (!d.solid.empty()) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        Geometry(d.cut, d.solid, c, true);
    }
    if (!d.soft.empty()) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        Geometry(d.cut, d.soft, c, true);
    }
}

// Must run after the world renderers it covers and before PostProcess, because it ends by drawing
// onto worldTarget_. The two maps together give world * (1 - a) + colour * a where nothing opens
// the dark, and the plain world where it is fully open.
void SdlBackend::DrawDarkness(const DarknessDraw& d) {
    if (!SDL_RenderTargetSupported(r_)) return;
    const float a = std::clamp(d.color.a, 0.0f, 1.0f);
    if (a <= 0) return;
    SDL_Texture* light = Target(light_);
    if (!light) return;
    SDL_SetRenderTarget(r_, light);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    // With a = 0.8 the map starts at 0.2, so a world value of 200 ends up near 40 in the dark.
    SDL_SetRenderDrawColor(r_, U8(1 - a), U8(1 - a), U8(1 - a), 255);
    SDL_RenderClear(r_);
    Openings(d, {1, 1, 1, 1});
    Lights(d.lights, false);

    // Tested after rounding to 8 bits, so a black or nearly black darkness skips the second map
    // and its full-screen copy.
    const bool coloured = U8(d.color.r * a) > 0 || U8(d.color.g * a) > 0 || U8(d.color.b * a) > 0;
    SDL_Texture* tint = coloured ? Target(tintMap_) : nullptr;
    if (tint) {
        SDL_SetRenderTarget(r_, tint);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, U8(d.color.r * a), U8(d.color.g * a), U8(d.color.b * a), 255);
        SDL_RenderClear(r_);
        Openings(d, {0, 0, 0, 1});
        Lights(d.lights, true);
    }

    // The maps are now complete; a texture must not be the active target while it is being copied
    // from.
    SDL_SetRenderTarget(r_, worldTarget_);
    SDL_SetTextureBlendMode(light, SDL_BLENDMODE_MOD);
    SDL_RenderCopy(r_, light, nullptr, nullptr);
    if (tint) {
        SDL_SetTextureBlendMode(tint, SDL_BLENDMODE_ADD);
        SDL_RenderCopy(r_, tint, nullptr, nullptr);
    }
}

// Puts the scene on the output and then layers pulse, tint, vignette and grain over it. Effects at
// or below 0.003 are skipped, as they would hardly change an 8-bit value. The target is the output
// when it returns, so overlays drawn next are not zoomed, rolled or tinted.
void SdlBackend::PostProcess(const PostDraw& p) {
    if (worldTarget_) {
        SDL_SetRenderTarget(r_, nullptr);
        SDL_Texture* s = worldTarget_;
        // Cleared so that later drawing does not treat the scene texture as the current target.
        worldTarget_ = nullptr;
        // Zooms about the screen's centre: at 1.05 a width of 1280 becomes 1344, starting at x =
        // -32.
        const float zw = float(w_) * p.zoom, zh = float(h_) * p.zoom;
        SDL_FRect dst{(float(w_) - zw) * 0.5f, (float(h_) - zh) * 0.5f, zw, zh};
        auto put = [&](const SDL_FRect& r) {
            // A camera turned counter-clockwise shows the world turned clockwise: SDL's positive angle.
            if (p.roll == 0)
                SDL_RenderCopyF(r_, s, nullptr, &r);
            else
                SDL_RenderCopyExF(r_, s, nullptr, &r, p.roll, nullptr, SDL_FLIP_NONE);
        };
        SDL_SetTextureAlphaMod(s, 255);
        SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
        if (p.roll != 0) {  // the turned frame leaves no gaps at this zoom, but clear in case of rounding
            SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
            SDL_RenderClear(r_);
        }
        if (p.chromatic > 0.01f) {
            // Chromatic split: green and blue in place, red shifted sideways.
            SDL_SetTextureColorMod(s, 0, 255, 255);
            put(dst);
            SDL_SetTextureBlendMode(s, SDL_BLENDMODE_ADD);
            SDL_SetTextureColorMod(s, 255, 0, 0);
            SDL_FRect shifted = dst;
            // Scales with the screen: strength 1 at a width of 1000 shifts red by 4 pixels. At
            // least one whole pixel is used, so a weak split still shows.
            shifted.x += std::max(1.0f, std::round(p.chromatic * 0.004f * float(w_)));
            put(shifted);
            SDL_SetTextureColorMod(s, 255, 255, 255);
        } else {
            SDL_SetTextureColorMod(s, 255, 255, 255);
            put(dst);
        }
    }
    if (p.pulse > 0.003f) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_ADD);
        SDL_SetRenderDrawColor(r_, 255, 0, 0, U8(p.pulse * 0.22f));
        SDL_RenderFillRect(r_, nullptr);
    }
    if (p.tint.a > 0.003f) {
        SDL_Texture* wash =
            software_ ? Wash({p.tint.r, p.tint.g, p.tint.b, std::round(p.tint.a * 64) / 64}) : nullptr;
        if (wash) {
            SDL_RenderCopy(r_, wash, nullptr, nullptr);
        } else {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, U8(p.tint.r), U8(p.tint.g), U8(p.tint.b), U8(p.tint.a));
            SDL_RenderFillRect(r_, nullptr);
        }
    }
    if (p.vignette > 0.003f)
        if (SDL_Texture* v = Vignette(p.vignette)) {
            // This texture is baked at full strength, so the alpha mod applies the actual one; the
            // software texture already contains it.
            if (!software_) SDL_SetTextureAlphaMod(v, U8(p.vignette));
            SDL_RenderCopy(r_, v, nullptr, nullptr);
        }
    if (p.grain > 0.003f)
        if (SDL_Texture* g = Grain(p.grain * 0.16f)) {
            // Tiles of noise, shifted by a per-frame hash so that the grain crawls.
            uint32_t hsh = p.frame * 2654435761u;
            // The offsets lie in 0..127, and starting the tiles at their negatives covers the left
            // and top edges whatever the shift.
            int ox = int(hsh % 128u), oy = int((hsh >> 8) % 128u);
            if (!software_) SDL_SetTextureAlphaMod(g, U8(p.grain * 0.16f));
            for (int y = -oy; y < h_; y += 128)
                for (int x = -ox; x < w_; x += 128) {
                    SDL_Rect dst{x, y, 128, 128};
                    SDL_RenderCopy(r_, g, nullptr, &dst);
                }
        }
}

// Reads from the output, so what is still in the scene texture before PostProcess is not included.
// On failure w and h keep their old values, although `rgba` has already been resized.
bool SdlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    SDL_SetRenderTarget(r_, nullptr);
    rgba.resize(size_t(w_) * size_t(h_) * 4);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w_ * 4) != 0) return false;
    w = w_;
    h = h_;
    return true;
}

void SdlBackend::Present() {
    SDL_RenderPresent(r_);
    // Old text lines are swept once in 120 frames, and those unused for more than 120 go. A line
    // last drawn in frame 1 survives the sweep at 120 and is freed at 240.
    if (frame_ % kTextEvictFrames == 0)
        for (auto it = text_.begin(); it != text_.end();) {
            if (frame_ - it->second.used > kTextEvictFrames) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = text_.erase(it);
            } else {
                ++it;
            }
        }
}

void SdlBackend::FillRect(const Rect& r, Color c) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, U8(c.r), U8(c.g), U8(c.b), U8(c.a));
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(r_, &f);
}

void SdlBackend::DrawSprite(const Sprite* s, const Rect& r, Color tint, float angleDeg) {
    // Without a sprite the rectangle is filled with the tint, and the angle is ignored.
    if (!s) return FillRect(r, tint);
    Tex* t = Texture(s);
    if (!t) return;
    SDL_SetTextureColorMod(t->tex, U8(tint.r), U8(tint.g), U8(tint.b));
    SDL_SetTextureAlphaMod(t->tex, U8(tint.a));
    SDL_FRect f{r.x, r.y, r.w, r.h};
    if (angleDeg == 0)
        SDL_RenderCopyF(r_, t->tex, nullptr, &f);
    else
        SDL_RenderCopyExF(r_, t->tex, nullptr, &f, angleDeg, nullptr, SDL_FLIP_NONE);
}

// Stretches a sprite in nine parts so that its corners keep their proportions. The border is
// measured in sprite pixels and the corners are drawn at border * cornerScale on screen, limited
// to half the rectangle. A border of 4 at scale 2 gives corners of 8; in a rectangle 10 wide they
// shrink to 5.
void SdlBackend::DrawSprite9(const Sprite* s, const Rect& r, float borderPx, Color tint, float cornerScale) {
    if (!s) return FillRect(r, tint);
    Tex* t = Texture(s);
    if (!t) return;
    SDL_SetTextureColorMod(t->tex, U8(tint.r), U8(tint.g), U8(tint.b));
    SDL_SetTextureAlphaMod(t->tex, U8(tint.a));
    const int sw = s->width, sh = s->height;
    int b = std::clamp(int(std::lround(borderPx)), 0, std::min(sw, sh) / 2);
    float d = std::min({float(b) * std::max(cornerScale, 0.0f), r.w * 0.5f, r.h * 0.5f});
    const int sx[4] = {0, b, sw - b, sw}, sy[4] = {0, b, sh - b, sh};
    const float dx[4] = {r.x, r.x + d, r.x + r.w - d, r.x + r.w},
                dy[4] = {r.y, r.y + d, r.y + r.h - d, r.y + r.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // The middle parts vanish when the corners meet or the border takes half the sprite.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopyF(r_, t->tex, &src, &dst);
        }
}

// Returns the cached texture of one line, rendering it on first use. It is rendered in white so
// that colour mods can give it different colours from one texture. The pointer should not be kept
// past Present, which may evict the entry.
const SdlBackend::TextTex* SdlBackend::Line(const std::string& line, int px) {
    // The separator keeps size and text apart: without it, size 1 with "2a" and size 12 with "a"
    // would share a key.
    std::string key = std::to_string(px) + '\x1f' + line;
    auto it = text_.find(key);
    if (it == text_.end()) {
        TextTex tt;
        if (TTF_Font* f = sdl::FontCache::Get().Font(px))
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                tt.tex = SDL_CreateTextureFromSurface(r_, s);
                tt.w = s->w;
                tt.h = s->h;
                SDL_FreeSurface(s);
                if (tt.tex) SDL_SetTextureBlendMode(tt.tex, SDL_BLENDMODE_BLEND);
            }
        it = text_.emplace(std::move(key), tt).first;
    }
    it->second.used = frame_;
    return &it->second;
}

// Lays the text out again on each call, while the line textures come from the cache. Nothing is
// clipped: text higher than the rectangle spills over, on both sides when it is centred
// vertically.
void SdlBackend::DrawText(std::string_view text, const Rect& r, float pixelHeight, Color c, TextAlignH h,
                          TextAlignV v, bool wrap) {
    const int px = std::max(1, int(std::lround(pixelHeight)));
    // A wrap width of 0 turns wrapping off, leaving just the breaks at newlines.
    auto lay = sdl::FontCache::Get().Layout(text, px, wrap ? int(std::floor(r.w)) : 0);
    float y = r.y;
    if (v == TextAlignV::Middle)
        y = r.y + (r.h - float(lay.height)) * 0.5f;
    else if (v == TextAlignV::Bottom)
        y = r.y + r.h - float(lay.height);
    for (size_t i = 0; i < lay.lines.size(); ++i, y += float(lay.lineHeight)) {
        // Empty lines have nothing to draw, but the loop still moves y down by a line.
        if (lay.lines[i].empty()) continue;
        const TextTex* t = Line(lay.lines[i], px);
        if (!t || !t->tex) continue;
        float x = r.x;
        if (h == TextAlignH::Center)
            x = r.x + (r.w - float(t->w)) * 0.5f;
        else if (h == TextAlignH::Right)
            x = r.x + r.w - float(t->w);
        SDL_SetTextureColorMod(t->tex, U8(c.r), U8(c.g), U8(c.b));
        SDL_SetTextureAlphaMod(t->tex, U8(c.a));
        // Whole pixels at the texture's own size keep the glyphs sharp under nearest sampling.
        SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), t->w, t->h};
        SDL_RenderCopy(r_, t->tex, nullptr, &dst);
    }
}

Vec2 SdlBackend::MeasureText(std::string_view text, float pixelHeight, float wrapWidth) {
    return Overlays::MeasureText(text, pixelHeight, wrapWidth);
}

}  // namespace

// Picks the largest 16:9 window, or 9:16 on a tall display, within 85% of the usable area. For
// 1920x1040 the height allows 884 * 16 / 9 = 1571, rounded down to 1568, so the result is
// 1568x882. The long side is at least 640 even on a smaller display, and unknown bounds leave w
// and h as they were.
void WindowSizeForDisplay(int usableW, int usableH, int& w, int& h) {
    if (usableW <= 0 || usableH <= 0) return;
    const bool tall = usableH > usableW;
    const float longMax = float(tall ? usableH : usableW) * 0.85f,
                shortMax = float(tall ? usableW : usableH) * 0.85f;
    const float longSide = std::max(std::min(longMax, shortMax * 16.0f / 9.0f), 640.0f);
    // A multiple of 16 makes the short side an exact whole number.
    const int l = int(longSide) / 16 * 16, s = l * 9 / 16;
    w = tall ? s : l;
    h = tall ? l : s;
}

// Looks at the drivers SDL was built with and needs no window. True does not promise that one can
// be created on this machine, which is why Start has its own fallback.
bool HasAcceleratedRenderer() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) return true;
    }
    return false;
}

std::unique_ptr<RenderBackend> CreateSdlBackend(const EngineConfig& config) {
    auto b = std::make_unique<SdlBackend>();
    // Whatever a failed Start had already opened is released by the destructor as `b` goes out of
    // scope.
    if (!b->Start(config)) return nullptr;
    return b;
}

}  // namespace eng
