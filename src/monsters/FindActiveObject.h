#pragma once
// Finds a scene object by its name among the active objects of every loaded scene (load order, depth first in
// child order), as the chase effects and the jumpscare look up their authored objects. Null when none.
#include <string>

#include "platform/core/SceneObject.h"

namespace game {

eng::SceneObject* FindActiveObject(const std::string& name);

}  // namespace game
