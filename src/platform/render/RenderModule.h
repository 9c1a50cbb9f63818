#pragma once
// The render module: draws the main camera's view once per frame after LateUpdate.
//
// Frame: camera background -> world renderers by sorting layer, order and y (layers up to "Effects") -> the
// lights' glow -> the darkness, opened by meshes flagged `cutsDarkness` and by the lights -> renderers of the
// "Overlay" layer -> the post effect -> screen-space overlays (UI, joystick) -> screenshot -> present.
//
// Backends: an SDL window (accelerated renderer when there is one, software otherwise), offscreen (the
// software renderer on a memory surface: no window, works under any video driver), and none (headless:
// nothing is drawn; components, cameras and transforms work as usual). In a window on the software renderer
// the camera shake's small roll is not drawn (its position shake is); offscreen draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/EngineConfig.h"
#include "platform/core/Module.h"
#include "platform/render/Overlay.h"

namespace eng {

class Renderer2D;
class Light2D;
class Darkness;
class PostProcessVolume;

class RenderModule final : public EngineModule {
public:
    explicit RenderModule(const EngineConfig& config);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    void Render() override;
    // The current world's render module, or null (no world, or one without rendering).
    static RenderModule* Current();

    // "none", or the SDL renderer's name ("software", "opengl", ...).
    const std::string& BackendName() const;
    bool HasVideo() const;
    int64_t RenderedFrames() const;

    // Components register while enabled.
    void Add(Renderer2D* r);
    void Remove(Renderer2D* r);
    void Add(Light2D* l);
    void Remove(Light2D* l);
    void Add(Darkness* d);
    void Remove(Darkness* d);
    void Add(PostProcessVolume* p);
    void Remove(PostProcessVolume* p);

    // The enabled renderers back to front, as the next frame will draw them (before culling).
    std::vector<Renderer2D*> DrawOrder() const;
    size_t LastFrameDrawCalls() const;  // world sprites and meshes drawn in the last frame, after culling
    // Wall time the last drawn frame took, from the clear to the present (reading back kept pixels left out).
    double LastFrameMs() const;

    // Keeps a copy of each rendered frame's pixels (RGBA, top row first), read before present.
    void KeepFramePixels(bool on);
    const std::vector<uint8_t>& FramePixels() const;
    int FrameWidth() const;
    int FrameHeight() const;
    // Asks for a PNG of the next rendered frame.
    void RequestScreenshot(const std::string& path);
    // Screenshots that were due but could not be written (each logged as an error).
    int FailedScreenshots() const;

    static void AddOverlay(OverlayDrawer* d) { Overlays::Add(d); }
    static void RemoveOverlay(OverlayDrawer* d) { Overlays::Remove(d); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
