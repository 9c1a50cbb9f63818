#pragma once
// The engine module that feeds eng::Input: at the start of each frame it polls every SDL event (it is the
// only reader of the SDL event queue), turns them into input events and applies them together with the
// injected ones.
#include <memory>

#include "platform/core/Module.h"

namespace eng {

class InputModule final : public EngineModule {
public:
    enum class Devices {
        None,   // headless: SDL is not touched; only injected input exists
        Drain,  // offscreen: SDL's queue is emptied each frame and ignored, so runs stay reproducible
        Poll,   // a window: keyboard, mouse, touches, gamepads, focus and quit requests
    };
    InputModule(Devices devices, int screenWidth, int screenHeight);
    ~InputModule() override;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    void BeginFrame() override;
    Devices devices() const { return devices_; }
    int OpenGamepadCount() const;
    // Rumbles every open gamepad (both motors at `strength` 0..1) for `ms`; pads without rumble ignore it.
    // Use Haptics::Rumble, which honours the player's option.
    void Rumble(float strength, int ms);

private:
    struct Sdl;
    Devices devices_;
    std::unique_ptr<Sdl> sdl_;
};

}  // namespace eng
