#pragma once
// The drawing interface the render module composes a frame with. Everything is in output pixels (origin at
// the top-left, y down); the module has already applied the camera. No SDL types here: the SDL backend lives
// in render/sdl.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/EngineConfig.h"
#include "platform/core/Math.h"

namespace eng {

class Sprite;
class OverlayContext;

struct SpriteDraw {
    const Sprite* sprite = nullptr;
    float x = 0, y = 0;            // where the pivot lands
    float w = 0, h = 0;            // drawn size
    float pivotX = 0, pivotY = 0;  // pivot inside the drawn rect, from its top-left
    float angle = 0;               // clockwise on screen, degrees, around the pivot
    bool flipX = false, flipY = false;
    Color color{1, 1, 1, 1};
    Color tint{1, 1, 1, 0};  // flat colour laid over the sprite by tint.a
    bool steadySize = true;  // drawn at this size frame after frame (backends may cache a copy at it)
};

struct Vertex2D {
    float x = 0, y = 0;
    Color color{1, 1, 1, 1};
    float u = 0, v = 0;
};

struct LightDraw {
    float x = 0, y = 0, radius = 0, innerRadius = 0;  // pixels
    Color color{1, 1, 1, 1};
    float intensity = 1;  // 0..1 after flicker: how much of the darkness it lifts
    float glow = 0;       // strength of the additive glow over the world
};

// The darkness: `color.a` is how dark. `cut` holds the vertices of the openings: `solid` triangles open it
// fully (the vision cone), `soft` triangles open it by their vertex alpha (the cone's feathered edge).
struct DarknessDraw {
    Color color{0, 0, 0, 0.97f};
    std::vector<Vertex2D> cut;
    std::vector<int> solid;
    std::vector<int> soft;
    std::vector<LightDraw> lights;
};

struct PostDraw {
    float vignette = 0;  // 0..1 after weight
    Color tint{1, 1, 1, 0};
    float grain = 0;
    float chromatic = 0;
    float pulse = 0;  // 0..1, the red pulse's current strength
    float roll = 0;   // the camera's small roll (its shake), degrees: the whole frame is turned by it
    float zoom = 1;   // scale of the turned frame, so that it still covers the screen
    uint32_t frame = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const std::string& Name() const = 0;
    virtual bool Draws() const = 0;
    // The software renderer: cheap 1:1 copies, dear scaling, turning and full-screen passes.
    virtual bool Software() const = 0;
    virtual bool Windowed() const = 0;

    // Starts a frame: reads the output size, clears to `clear`. With `sceneTarget` the world is drawn into an
    // offscreen texture (the post effect needs to sample it).
    virtual void BeginFrame(Color clear, bool sceneTarget) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void DrawSprite(const SpriteDraw& d) = 0;
    virtual void DrawGeometry(const std::vector<Vertex2D>& v, const std::vector<int>& idx,
                              const Sprite* texture) = 0;
    virtual void DrawGlow(const LightDraw& l) = 0;
    virtual void DrawDarkness(const DarknessDraw& d) = 0;
    // Ends the world: resolves the scene target and applies the post effect.
    virtual void PostProcess(const PostDraw& p) = 0;
    virtual OverlayContext* Overlay() = 0;
    // Pixels of the frame so far, RGBA, top row first.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) = 0;
    virtual void Present() = 0;
};

// A first window for a display whose usable area (what the taskbar and panels leave) is usableW x usableH:
// 16:9 in the display's own orientation, as large as fits in 85% of that area, never below 640 x 360.
void WindowSizeForDisplay(int usableW, int usableH, int& w, int& h);

// The SDL backend for a window or offscreen; null (with the reason logged) when it cannot start.
std::unique_ptr<RenderBackend> CreateSdlBackend(const EngineConfig& config);
// Our own software renderer (render/soft): offscreen, or shown in a window through any SDL renderer.
std::unique_ptr<RenderBackend> CreateSoftBackend(const EngineConfig& config);
// Whether SDL has a renderer that draws on a GPU (else a window is drawn by the software renderer).
bool HasAcceleratedRenderer();

}  // namespace eng
