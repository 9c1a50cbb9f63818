/*
 * Enters TileLoader in the engine's type registry under its class name.
 */
#include "streaming/Register.h"

#include "platform/core/TypeInfo.h"
#include "streaming/TileLoader.h"

namespace game {
void RegisterStreamingTypes() {
    eng::TypeRegistry::Get().Register<TileLoader>("TileLoader");
}
}  // namespace game
