/*
 * Enters the player's behaviours and both camera shake types in the engine's type registry. Each
 * string is the class name without its namespace and has to stay unique.
 */
#include "player/Register.h"

#include "platform/core/TypeInfo.h"
#include "player/CameraShake.h"
#include "player/FieldOfView.h"
#include "player/PlayerGraphics.h"
#include "player/PlayerMovement.h"

namespace game {
void RegisterPlayerTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<PlayerMovement>("PlayerMovement");
    r.Register<FieldOfView>("FieldOfView");
    r.Register<PlayerFieldOfView>("PlayerFieldOfView");
    r.Register<PlayerGraphics>("PlayerGraphics");
    r.Register<CameraShake>("CameraShake");
    r.Register<ScreenShakeController>("ScreenShakeController");
}
}  // namespace game
