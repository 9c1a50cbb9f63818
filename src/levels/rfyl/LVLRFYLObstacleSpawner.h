#pragma once
// On a node of each obstacle-run tile template: when the tile is placed (at start) it strews
// obstaclesInTile.min obstacles over the boxSize rectangle around itself, then each further one with
// spawnChance, up to obstaclesInTile.max. The templates come from the level's LVLRFYLObstacleSpawnerManager,
// and a placement never repeats the template placed just before it by any spawner of the run
// (lastObstacleType), unless the catalogue holds no other template: then the repeat is taken rather than
// drawing for ever.
//
// The obstacles become children of the spawner's node, so they stream with their tile; each keeps its
// template's size whatever the spawner's scale.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace game {

class LVLRFYLObstacleSpawner : public eng::Behaviour {
public:
    eng::Vec2 boxSize{8, 8};  // in the spawner's local units, centred on it
    eng::IntRange obstaclesInTile{1, 2};
    int currentObstaclesInTile = 0;
    float spawnChance = 0.15f;  // of each obstacle beyond the minimum
    // Process-wide (eng::ProcessState): the template placed last by any spawner of the run.
    struct RunValues {
        eng::Ref<eng::SceneObject> lastObstacleType;
    };
    static RunValues& Run();

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;

    // Places one obstacle.
    void SpawnObject();
};

}  // namespace game
