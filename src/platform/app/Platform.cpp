/*
 * Gathers the modules' registration calls and builds the four modules that run inside a world.
 * Types are registered once for the process, modules are created per world from its config.
 */
#include "platform/app/Platform.h"

#include "platform/ads/Register.h"
#include "platform/anim/Register.h"
#include "platform/audio/Register.h"
#include "platform/camera/Register.h"
#include "platform/input/Register.h"
#include "platform/pathfinding/Register.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/ui/Register.h"

namespace eng {

void RegisterPlatformTypes() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
    RegisterPathfindingTypes();
    RegisterAdsTypes();
}

void InstallPlatformModules(World& world, const EngineConfig& config) {
    // A factory that returns null leaves its module out. The world takes ownership, and the order
    // of these four lines is the order of the modules.
    if (auto m = CreateInputModule(config)) world.AddModule(std::move(m));
    if (auto m = CreatePhysicsModule(config)) world.AddModule(std::move(m));
    if (auto m = CreateRenderModule(config)) world.AddModule(std::move(m));
    if (auto m = CreateAudioModule(config)) world.AddModule(std::move(m));
}

}  // namespace eng
