#pragma once
// An engine subsystem that the frame calls at fixed points (input, physics, rendering, audio).
namespace eng {

class Scene;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Start of the frame: poll input devices.
    virtual void BeginFrame() {}
    // After every behaviour's FixedUpdate: sync transforms, step, dispatch callbacks.
    virtual void FixedStep(float dt) {}
    // After LateUpdate.
    virtual void Render() {}
    // After destroys and scene loads.
    virtual void EndFrame() {}
    virtual void OnSceneUnloading(Scene&) {}
};

}  // namespace eng
