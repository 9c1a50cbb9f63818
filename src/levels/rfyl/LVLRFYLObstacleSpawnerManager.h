#pragma once
// The obstacle run's catalogue of obstacle templates, one per level scene; the tiles' obstacle spawners find
// it by type and draw from it.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace game {

class LVLRFYLObstacleSpawnerManager : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::SceneObject>> obstacles;  // templates

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
};

}  // namespace game
