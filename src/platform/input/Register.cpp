/*
 * Registers the joystick type under its name and builds the input module from the engine
 * configuration.
 */
#include "platform/input/Register.h"

#include "platform/core/TypeInfo.h"
#include "platform/input/InputModule.h"
#include "platform/input/OnScreenJoystick.h"

namespace eng {

void RegisterInputTypes() {
    TypeRegistry::Get().Register<OnScreenJoystick>("OnScreenJoystick");
}

// The video mode decides how SDL is used: a window polls it, offscreen drains it, and any other
// mode leaves it alone.
std::unique_ptr<EngineModule> CreateInputModule(const EngineConfig& config) {
    InputModule::Devices d = config.video == EngineConfig::Video::Window      ? InputModule::Devices::Poll
                             : config.video == EngineConfig::Video::Offscreen ? InputModule::Devices::Drain
                                                                              : InputModule::Devices::None;
    return std::make_unique<InputModule>(d, config.PixelWidth(), config.PixelHeight());
}

}  // namespace eng
