/*
 * Makes the item behaviours known to the type registry under the names that content uses.
 */
#include "items/Register.h"

#include "items/ItemAlmondWater.h"
#include "items/ItemSpawner.h"
#include "platform/core/TypeInfo.h"

namespace game {

void RegisterItemsTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<ItemSpawner>("ItemSpawner");
    r.Register<ItemAlmondWater>("ItemAlmondWater");
}

}  // namespace game
