/*
 * Keeps lists of the enabled renderers, lights, darkness and post volumes, and turns them into
 * calls on a drawing backend each time Render runs. Frame gathers the post effects first, sets up
 * a View from the main camera, culls and sorts the renderers, then draws the layers below Overlay,
 * light glows, darkness, the Overlay layer, post effects and overlay drawers, in that order.
 * Pixels are read back for kept frames and screenshots before the frame is presented. The lists
 * hold plain pointers that the module does not own, so an object must be removed before it dies.
 */
#include "platform/render/RenderModule.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/app/Comfort.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/WriteFile.h"
#include "platform/render/Backend.h"
#include "platform/render/Darkness.h"
#include "platform/render/DarknessMesh.h"
#include "platform/render/Light2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace eng {
namespace {

// The camera's mapping from world to output pixels (origin top-left, y down).
struct View {
    // `ppu` is output pixels per world unit, `c` and `s` are the cosine and sine of minus the
    // roll, and `hw` and `hh` are half the output size in pixels.
    float ppu = 1, cx = 0, cy = 0, c = 1, s = 0, hw = 0, hh = 0;
    float roll = 0;                                // camera z rotation, degrees
    float minX = 0, maxX = 0, minY = 0, maxY = 0;  // world bounds of the view (rotation included)

    // `roll` is turned in the mapping; the bounds always cover `boundsRoll` (the whole frame may be turned
    // later).
    void Set(const Camera& cam, int w, int h, float roll_, float boundsRoll) {
        // The output height spans twice the camera's half height: 1080 pixels over a half height
        // of 5 give 108 pixels per unit.
        ppu = float(h) / (2.0f * cam.HalfHeightForAspect(float(w) / float(h)));
        Vec3 p = cam.gameObject()->position();
        cx = p.x;
        cy = p.y;
        roll = roll_;
        math::SinCosDeg(-roll, s, c);
        hw = float(w) * 0.5f;
        hh = float(h) * 0.5f;
        float bs, bc;
        math::SinCosDeg(boundsRoll, bs, bc);
        // Half sides of the upright box around the turned view. With 1920x1080 at 108 pixels per
        // unit they are about 8.9 and 5 without a turn, and swap at 90 degrees.
        float ex = (std::abs(bc) * hw + std::abs(bs) * hh) / ppu,
              ey = (std::abs(bs) * hw + std::abs(bc) * hh) / ppu;
        minX = cx - ex, maxX = cx + ex, minY = cy - ey, maxY = cy + ey;
    }
    Vec2 ToScreen(float x, float y) const {
        float dx = x - cx, dy = y - cy;
        return {hw + (c * dx - s * dy) * ppu, hh - (s * dx + c * dy) * ppu};
    }
    // Tests a square of half side `radius` against the upright bounds, so it may accept something
    // just outside a turned view. Touching the edge counts as visible.
    bool Visible(float x, float y, float radius) const {
        return x + radius >= minX && x - radius <= maxX && y + radius >= minY && y - radius <= maxY;
    }
};

// Sort keys copied out of a renderer once, so that comparing does not go back to the object. `y`
// is 0 and unused unless `ySort` is set.
struct DrawItem {
    Renderer2D* r;
    int layer;
    int order;
    bool ySort;
    float y;
    uint64_t seq;
};

constexpr float kFrameRollLimit = 10;  // degrees

// Layer decides first, then order; at equal order, renderers without y-sorting go behind the
// y-sorted ones, and among those a higher y is drawn earlier, so lower objects cover it. The
// enable sequence settles what is left. It is unique within a module, so the result does not
// depend on the order of the list being sorted.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.ySort != b.ySort) return !a.ySort;
    if (a.ySort && a.y != b.y) return a.y > b.y;
    return a.seq < b.seq;
}

// Snaps an angle that is a whole quarter turn within rounding to it exactly, so backends take their exact
// paths.
float SnapQuarter(float deg) {
    // 89.9995 becomes 90, while 89.99 is further off than a thousandth of a degree and stays as it
    // is.
    float q = std::round(deg / 90.0f) * 90.0f;
    return std::abs(deg - q) < 1e-3f ? q : deg;
}

}  // namespace

struct RenderModule::Impl {
    EngineConfig config;
    std::unique_ptr<RenderBackend> backend;
    std::string name = "none";
    // In no meaningful order, because Remove fills gaps from the end. Each renderer's moduleIndex_
    // must match its slot here.
    std::vector<Renderer2D*> renderers;
    uint64_t nextSeq = 1;
    std::vector<Light2D*> lights;
    std::vector<Darkness*> darkness;
    std::vector<PostProcessVolume*> posts;
    int64_t frames = 0;
    bool keepPixels = false;
    std::vector<uint8_t> pixels;
    int pixelW = 0, pixelH = 0;
    std::vector<std::string> requestedShots;
    size_t drawCalls = 0;
    double frameMs = 0;
    bool warnedNoCamera = false;
    bool warnedShots = false;
    int failedShots = 0;

    // Scratch kept between frames to avoid allocations.
    std::vector<DrawItem> items;
    std::vector<Vertex2D> verts;
    std::vector<int> indices;
    DarknessDraw dark;
    DarknessMesh darkMesh;
    DarknessMesh fanMesh;  // reduces the fans of meshes drawn in their colour

    DrawItem Item(Renderer2D* r) const {
        bool ys = r->UsesYSort();
        return {r,
                int(r->sortingLayer),
                r->sortingOrder,
                ys,
                ys ? r->gameObject()->position().y : 0.0f,
                r->enableSequence()};
    }
    // A sprite surely outside the view, culled before sorting (most of a level's tiles).
    static bool OffView(Renderer2D* r, const View& v) {
        // Meshes and particle systems always pass; particles are culled one by one when drawn.
        if (r->kind() != Renderer2D::Kind::Sprite) return false;
        auto* sr = static_cast<SpriteRenderer*>(r);
        if (!sr->sprite) return true;
        const Affine& m = sr->gameObject()->LocalToWorld();
        Vec2 size = sr->DrawSize();
        float scale =
            std::max({std::abs(m.m[0][0]), std::abs(m.m[1][0]), std::abs(m.m[0][1]), std::abs(m.m[1][1])});
        // Along either world axis a corner is at most (width + height) times the largest matrix
        // entry away from a pivot within the sprite, so turns and off-centre pivots stay covered.
        // A 2x1 sprite at scale 3 gets a radius of 9.
        return !v.Visible(m.t.x, m.t.y, (size.x + size.y) * scale);
    }
    void DrawRenderer(Renderer2D* r, const View& v);
    void DrawSprite(SpriteRenderer* sr, const View& v);
    void DrawMesh(MeshRenderer2D* m, const View& v);
    void DrawParticles(ParticleSystem* ps, const View& v);
    void BuildDarkness(const Darkness& d, const View& v);
    PostDraw GatherPost() const;
    void Frame();
    void WriteShot(const std::string& path);
};

RenderModule::RenderModule(const EngineConfig& config) : impl_(std::make_unique<Impl>()) {
    impl_->config = config;
    // Set from the configuration first so that Screen has a size even without a backend; a backend
    // that starts replaces it with its real size below.
    Screen::SetSize(config.PixelWidth(), config.PixelHeight());
    Screen::SetPixelRatio(config.pixelRatio);
    if (config.video != EngineConfig::Video::None) {
        // Offscreen frames, and windows without a GPU renderer, are drawn by our own software renderer.
        impl_->backend = config.video == EngineConfig::Video::Offscreen || !HasAcceleratedRenderer()
                             ? CreateSoftBackend(config)
                             : CreateSdlBackend(config);
        if (impl_->backend) {
            impl_->name = impl_->backend->Name();
            Screen::SetSize(impl_->backend->Width(), impl_->backend->Height());
            Log::Info("render: " + impl_->name + " renderer, " + std::to_string(impl_->backend->Width()) +
                      "x" + std::to_string(impl_->backend->Height()) +
                      (impl_->backend->Windowed() ? " window" : " offscreen"));
        } else {
            Log::Error("render: no video backend could start; running without drawing");
        }
    }
}

RenderModule::~RenderModule() {
    // A renderer may outlive the module, and its next Add would call Remove through a stale
    // pointer.
    for (Renderer2D* r : impl_->renderers) r->module_ = nullptr;
}

const std::string& RenderModule::BackendName() const {
    return impl_->name;
}
bool RenderModule::HasVideo() const {
    return impl_->backend && impl_->backend->Draws();
}
int64_t RenderModule::RenderedFrames() const {
    return impl_->frames;
}
size_t RenderModule::LastFrameDrawCalls() const {
    return impl_->drawCalls;
}
double RenderModule::LastFrameMs() const {
    return impl_->frameMs;
}

// Adding twice changes nothing and keeps the sequence number. A renderer that was removed and
// comes back gets a new number, so it is drawn after its equals.
void RenderModule::Add(Renderer2D* r) {
    if (r->module_ == this) return;
    if (r->module_) r->module_->Remove(r);
    r->module_ = this;
    r->enableSeq_ = impl_->nextSeq++;
    r->moduleIndex_ = impl_->renderers.size();
    impl_->renderers.push_back(r);
}

void RenderModule::Remove(Renderer2D* r) {
    if (r->module_ != this) return;
    auto& v = impl_->renderers;
    size_t i = r->moduleIndex_;
    if (i < v.size() && v[i] == r) {
        // The last renderer moves into the gap, which avoids a search and a shift: removing slot 1
        // of 4 puts slot 3 there. Its stored index must follow, or its own removal would miss it.
        // When `r` is itself the last, it is just popped.
        v[i] = v.back();
        v[i]->moduleIndex_ = i;
        v.pop_back();
    }
    r->module_ = nullptr;
}

namespace {
// Keeps the order of adding, which matters for darkness: Frame draws only the first in the list,
// and the next takes over once that one is removed.
template <class T>
void AddOnce(std::vector<T*>& v, T* x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
}  // namespace

void RenderModule::Add(Light2D* l) {
    AddOnce(impl_->lights, l);
}
void RenderModule::Remove(Light2D* l) {
    std::erase(impl_->lights, l);
}
void RenderModule::Add(Darkness* d) {
    AddOnce(impl_->darkness, d);
}
void RenderModule::Remove(Darkness* d) {
    std::erase(impl_->darkness, d);
}
void RenderModule::Add(PostProcessVolume* p) {
    AddOnce(impl_->posts, p);
}
void RenderModule::Remove(PostProcessVolume* p) {
    std::erase(impl_->posts, p);
}

// Covers every registered renderer, including those Frame would cull as out of view, and sorts in
// its own vector so the frame's scratch stays untouched.
std::vector<Renderer2D*> RenderModule::DrawOrder() const {
    std::vector<DrawItem> items;
    items.reserve(impl_->renderers.size());
    for (Renderer2D* r : impl_->renderers) items.push_back(impl_->Item(r));
    std::sort(items.begin(), items.end(), DrawsBefore);
    std::vector<Renderer2D*> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(i.r);
    return out;
}

void RenderModule::KeepFramePixels(bool on) {
    impl_->keepPixels = on;
}
// Holds the last frame that was read back, which happens only with KeepFramePixels on or for a
// screenshot; other frames leave it as it was.
const std::vector<uint8_t>& RenderModule::FramePixels() const {
    return impl_->pixels;
}
int RenderModule::FrameWidth() const {
    return impl_->pixelW;
}
int RenderModule::FrameHeight() const {
    return impl_->pixelH;
}
int RenderModule::FailedScreenshots() const {
    return impl_->failedShots;
}
void RenderModule::RequestScreenshot(const std::string& path) {
    impl_->requestedShots.push_back(path);
}

RenderModule* RenderModule::Current() {
    World* w = World::Current();
    return w ? w->GetModule<RenderModule>() : nullptr;
}

void RenderModule::Render() {
    // Counted before drawing, and also when nothing is drawn, so the first frame is number 1 for
    // the configured screenshots.
    ++impl_->frames;
    impl_->Frame();
}

void RenderModule::Impl::Frame() {
    std::vector<std::string> shots;
    // Takes the requests out at once, so each is tried in one frame only, even if that frame ends
    // early for lack of a backend.
    shots.swap(requestedShots);
    for (auto& s : config.screenshots)
        if (s.frame == frames) shots.push_back(s.path);
    // Offscreen runs show nothing: only the frames that are kept or written are drawn, so that screenshot
    // runs go as fast as headless ones.
    if (backend && config.video == EngineConfig::Video::Offscreen && shots.empty() && !keepPixels) return;
    if (!backend) {
        if (!shots.empty() && !warnedShots) {
            warnedShots = true;
            Log::Warning("render: screenshots need video (run with --offscreen); none written");
        }
        return;
    }
    // Frames that returned above keep the draw calls and time of the last drawn frame.
    drawCalls = 0;
    const auto started = std::chrono::steady_clock::now();
    Camera* cam = Camera::main();
    Color clear = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    // Needed before BeginFrame, which has to be told whether the chromatic split or a turned frame
    // will follow.
    PostDraw post = GatherPost();
    // A small camera roll (the shake) turns the finished frame in one piece, so sprites stay axis-aligned and
    // seamless. A window on the software renderer leaves it out: turning a whole frame costs it about 20 ms,
    // and turning each sprite opens seams between tiles. Offscreen draws only the frames it keeps or writes,
    // so it can afford the turn and shows what a window on a graphics card shows. Larger rolls (a camera
    // turned on purpose) turn every sprite.
    float roll = cam ? cam->gameObject()->eulerAngles().z : 0.0f;
    // Brings an angle such as 355 to -5, so that a small roll to either side passes the limit
    // test.
    if (roll > 180) roll -= 360;
    const bool smallRoll = std::abs(roll) <= kFrameRollLimit;
    if (smallRoll && backend->Software() && config.video == EngineConfig::Video::Window) roll = 0;
    const bool turnFrame = std::abs(roll) > 0.01f && smallRoll;
    backend->BeginFrame(clear, post.chromatic > 0.01f || turnFrame);
    const int w = backend->Width(), h = backend->Height();
    Screen::SetSize(w, h);
    if (turnFrame) {
        float s = std::abs(std::sin(roll * math::kDeg2Rad)), c = std::cos(roll * math::kDeg2Rad);
        post.roll = roll;
        // Turning a rectangle bares its corners, so the frame is enlarged just enough to fill
        // them: at 5 degrees and 16:9 this is 0.996 + 0.087 * 1.778, about 1.15.
        post.zoom = c + s * std::max(float(w) / float(h), float(h) / float(w));  // covers the corners
    }

    if (cam) {
        View v;
        // With a turned frame the mapping gets no roll, or the picture would be turned twice. The
        // bounds still get the real one, so that whatever the turn brings into the corners is not
        // culled.
        v.Set(*cam, w, h, turnFrame ? 0.0f : roll, roll);
        items.clear();
        for (Renderer2D* r : renderers)
            if (!OffView(r, v)) items.push_back(Item(r));
        std::sort(items.begin(), items.end(), DrawsBefore);
        const int overlayLayer = int(SortingLayer::Overlay);
        size_t i = 0;
        // `i` carries on to the loop after the darkness, which draws the Overlay layer on top of
        // glows and darkness.
        for (; i < items.size() && items[i].layer < overlayLayer; ++i) DrawRenderer(items[i].r, v);

        for (Light2D* l : lights) {
            float k = l->CurrentIntensity(Time().time);
            // A light without glow is skipped only here; BuildDarkness still uses it.
            if (l->glow <= 0 || k <= 0) continue;
            Vec3 p = l->gameObject()->position();
            if (!v.Visible(p.x, p.y, l->radius)) continue;
            Vec2 sp = v.ToScreen(p.x, p.y);
            backend->DrawGlow({sp.x, sp.y, l->radius * v.ppu, l->innerRadius * v.ppu, l->color, k, l->glow});
        }
        if (!darkness.empty()) {
            // Further darkness objects are ignored while the first is enabled.
            BuildDarkness(*darkness.front(), v);
            backend->DrawDarkness(dark);
        }
        for (; i < items.size(); ++i) DrawRenderer(items[i].r, v);
    } else if (!warnedNoCamera) {
        warnedNoCamera = true;
        Log::Warning("render: no enabled Camera; drawing only the background and overlays");
    }

    post.frame = uint32_t(frames);
    backend->PostProcess(post);

    if (OverlayContext* ctx = backend->Overlay()) {
        // Drawn from a copy, because a drawer may add or remove others while it runs. One removed
        // meanwhile fails the Contains test before its pointer is used, and one added waits for
        // the next frame. Equal orders keep their place in the list.
        std::vector<std::pair<OverlayDrawer*, size_t>> drawers;
        const auto& list = Overlays::All();
        for (size_t k = 0; k < list.size(); ++k) drawers.emplace_back(list[k], k);
        std::stable_sort(drawers.begin(), drawers.end(),
                         [](auto& a, auto& b) { return a.first->OverlayOrder() < b.first->OverlayOrder(); });
        for (auto& d : drawers)
            if (Overlays::Contains(d.first)) d.first->DrawOverlay(*ctx);
    }

    // The frame's time leaves out reading its pixels back (tests, screenshots, benchmarks keeping frames).
    const auto drawn = std::chrono::steady_clock::now();
    // Done after post effects and overlays, so both appear in screenshots, and before Present.
    if (keepPixels || !shots.empty()) {
        if (backend->ReadPixels(pixels, pixelW, pixelH)) {
            for (auto& s : shots) WriteShot(s);
        } else {
            // One failed read loses every screenshot asked of this frame, so each is counted.
            failedShots += int(shots.size());
            Log::Error("render: cannot read the frame's pixels");
        }
    }
    const auto read = std::chrono::steady_clock::now();
    backend->Present();
    // Drawing plus presenting: 5 ms of drawing, 30 ms of reading back and 2 ms of presenting are
    // reported as 7 ms.
    frameMs = std::chrono::duration<double, std::milli>((drawn - started) +
                                                        (std::chrono::steady_clock::now() - read))
                  .count();
}

void RenderModule::Impl::WriteShot(const std::string& path) {
    // Encoded in memory and written by a checked write: stb's own file writer ignores a failed write.
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<char*>(data), size_t(size));
    };
    // Stays as the message when encoding fails, since the write is then never tried; a failing
    // write is handed `why` to put its own reason there.
    std::string why = "cannot encode the image";
    if (stbi_write_png_to_func(append, &png, pixelW, pixelH, 4, pixels.data(), pixelW * 4) &&
        WriteWholeFile(path, png, why)) {
        Log::Info("render: screenshot of frame " + std::to_string(frames) + " written to " + path);
        return;
    }
    ++failedShots;
    Log::Error("render: cannot write the screenshot " + path + ": " + why);
}

// The kind chooses the cast, so a renderer's kind() must match its real class.
void RenderModule::Impl::DrawRenderer(Renderer2D* r, const View& v) {
    switch (r->kind()) {
        case Renderer2D::Kind::Sprite:
            DrawSprite(static_cast<SpriteRenderer*>(r), v);
            break;
        case Renderer2D::Kind::Mesh:
            DrawMesh(static_cast<MeshRenderer2D*>(r), v);
            break;
        case Renderer2D::Kind::Particles:
            DrawParticles(static_cast<ParticleSystem*>(r), v);
            break;
    }
}

void RenderModule::Impl::DrawSprite(SpriteRenderer* sr, const View& v) {
    const Sprite* sp = sr->sprite;
    if (!sp || sr->color.a <= 0) return;
    const Affine& m = sr->gameObject()->LocalToWorld();
    // Axes of the object in the plane; their lengths are the scale.
    float ax = m.m[0][0], ay = m.m[1][0], bx = m.m[0][1], by = m.m[1][1];
    // Lengths of the matrix columns, so they are never negative; a mirrored scale shows only in
    // the determinant below.
    float sx = std::sqrt(ax * ax + ay * ay), sy = std::sqrt(bx * bx + by * by);
    Vec2 size = sr->DrawSize();
    float ww = size.x * sx, wh = size.y * sy;
    float radius = 0.5f * (ww + wh);
    if (!v.Visible(m.t.x, m.t.y, radius)) return;
    // The turn comes from the y axis, which a mirror (negative x scale) leaves alone; the mirror is a flip.
    bool mirrored = ax * by - ay * bx < 0;
    // A y axis turned by an angle points to (-sin, cos), which atan2 undoes: (-1, 0) gives 90
    // degrees. An upright axis skips the calculation and gets exactly 0.
    float angle = (bx == 0 && by > 0) ? 0.0f : std::atan2(-bx, by) * math::kRad2Deg;
    SpriteDraw d;
    d.sprite = sp;
    Vec2 p = v.ToScreen(m.t.x, m.t.y);
    d.w = ww * v.ppu;
    d.h = wh * v.ppu;
    d.pivotX = sp->pivot.x * d.w;
    // The sprite's pivot counts up from the bottom, the output down from the top: a pivot y of
    // 0.25 on a sprite 200 pixels high lies 150 pixels down.
    d.pivotY = (1.0f - sp->pivot.y) * d.h;
    d.x = p.x;
    d.y = p.y;
    // The sign turns over because y points down in the output. A sprite at 30 degrees under a
    // camera rolled by 10 gets -20.
    d.angle = SnapQuarter(-(angle - v.roll));
    // A flip and a mirror cancel each other out, hence the inequality.
    d.flipX = sr->flipX != mirrored;
    d.flipY = sr->flipY;
    d.color = sr->color;
    if (const Material* mat = sr->activeMaterial()) d.tint = mat->GetColor("_SpriteTint");
    backend->DrawSprite(d);
    ++drawCalls;
}

void RenderModule::Impl::DrawMesh(MeshRenderer2D* mr, const View& v) {
    if (mr->color.a <= 0 || mr->triangles().empty()) return;
    const Affine& m = mr->gameObject()->LocalToWorld();
    // `verts` is shared scratch, also refilled by BuildDarkness, so its contents last only until
    // the next mesh.
    verts.clear();
    for (const Vec3& p : mr->vertices()) {
        Vec3 w = m.Point(p);
        Vec2 s = v.ToScreen(w.x, w.y);
        verts.push_back({s.x, s.y, mr->color, 0, 0});
    }
    backend->DrawGeometry(verts, fanMesh.Reduced(verts, mr->triangles()), nullptr);
    ++drawCalls;
}

void RenderModule::Impl::DrawParticles(ParticleSystem* ps, const View& v) {
    for (const auto& p : ps->particles()) {
        // EmitOne keeps `life` at a thousandth of a second or more, so this never divides by zero.
        // Halfway through, sizes 0.25 and 0.1 give 0.175.
        float t = math::Clamp01(p.age / p.life);
        Color c = Color::Lerp(ps->startColor, ps->endColor, t);
        float size = math::LerpUnclamped(ps->startSize, ps->endSize, t);
        if (c.a <= 0 || size <= 0) continue;
        Vec2 wp = ps->WorldPosition(p);
        // The full size serves as radius, more than the half diagonal of the square, so a particle
        // is not dropped while a corner still shows.
        if (!v.Visible(wp.x, wp.y, size)) continue;
        Vec2 s = v.ToScreen(wp.x, wp.y);
        SpriteDraw d;
        d.sprite = ps->sprite;  // null: the backend's soft dot
        d.w = d.h = size * v.ppu;
        d.pivotX = d.pivotY = d.w * 0.5f;
        d.x = s.x;
        d.y = s.y;
        // `spin` is the whole turn over a life, not a speed: a spin of 60 has reached 30 degrees
        // at half the life.
        d.angle = ps->sprite ? p.spin * t : 0.0f;
        d.color = c;
        d.steadySize = false;  // sizes change every frame over the particle's life
        backend->DrawSprite(d);
    }
    // The whole system counts as one draw call, however many particles were drawn.
    ++drawCalls;
}

// Refills the shared `dark` in output pixels from the meshes that cut the darkness and the lights
// in view. It walks all renderers rather than the sorted items, since order plays no part in which
// meshes qualify. A mesh's colour is not looked at, so a fully transparent one still cuts.
void RenderModule::Impl::BuildDarkness(const Darkness& d, const View& v) {
    dark.color = d.color;
    dark.cut.clear();
    dark.solid.clear();
    dark.soft.clear();
    dark.lights.clear();
    for (Renderer2D* r : renderers) {
        if (r->kind() != Renderer2D::Kind::Mesh) continue;
        auto* mr = static_cast<MeshRenderer2D*>(r);
        if (!mr->cutsDarkness || mr->triangles().empty()) continue;
        const Affine& m = mr->gameObject()->LocalToWorld();
        verts.clear();
        for (const Vec3& p : mr->vertices()) {
            Vec3 w = m.Point(p);
            Vec2 s = v.ToScreen(w.x, w.y);
            verts.push_back({s.x, s.y, {1, 1, 1, 1}, 0, 0});
        }
        // The soft edge is given in world units and must be scaled like the points: 0.5 at 108
        // pixels per unit is 54 pixels.
        darkMesh.Append(verts, mr->triangles(), d.softEdge * v.ppu, dark);
    }
    for (Light2D* l : lights) {
        float k = l->CurrentIntensity(Time().time);
        Vec3 p = l->gameObject()->position();
        if (k <= 0 || !v.Visible(p.x, p.y, l->radius)) continue;
        Vec2 sp = v.ToScreen(p.x, p.y);
        dark.lights.push_back({sp.x, sp.y, l->radius * v.ppu, l->innerRadius * v.ppu, l->color, k, l->glow});
    }
}

PostDraw RenderModule::Impl::GatherPost() const {
    PostDraw p;
    float tintW = 0;
    Color tint{0, 0, 0, 0};
    for (PostProcessVolume* vol : posts) {
        float w = math::Clamp01(vol->weight);
        if (w <= 0) continue;
        p.vignette += vol->vignette * w;
        p.grain += vol->grain * w;
        p.chromatic += vol->chromatic * w;
        // Each tint counts by its alpha times the volume's weight. Equal red and blue tints of
        // alpha 0.25 at full weight mix to (0.5, 0, 0.5) with alpha 0.5.
        float a = vol->tint.a * w;
        tint.r += vol->tint.r * a;
        tint.g += vol->tint.g * a;
        tint.b += vol->tint.b * a;
        tintW += a;
    }
    p.vignette = math::Clamp01(p.vignette);
    p.grain = math::Clamp01(p.grain);
    p.chromatic = math::Clamp01(p.chromatic);
    // Without any tint the sum is zero, and dividing by it is avoided by leaving the default.
    if (tintW > 0) p.tint = {tint.r / tintW, tint.g / tintW, tint.b / tintW, math::Clamp01(tintW)};
    // A heartbeat-like pulse, about 1.3 beats a second, felt only with the chromatic part.
    float beat = float(std::fmod(Time().unscaledTime * 1.3, 1.0));
    // Starts each beat at full strength and falls to about 5% by the middle, exp(-3). It is taken
    // before the chromatic part is reduced below, so the grain option leaves the pulse alone and
    // only FlashScale lowers it.
    p.pulse = p.chromatic * std::exp(-6.0f * beat) * Comfort().FlashScale();
    const float reduce = Comfort().PostGrainScale();
    p.grain *= reduce;
    p.tint.a *= reduce;
    p.chromatic *= reduce;
    return p;
}

}  // namespace eng
