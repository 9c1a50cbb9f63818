#pragma once
// Marks the start of a chase for all monsters of a level: when a monster comes within closeThreshold of the
// player with a clear line between them, a sting and a heartbeat play, the camera shakes and the chase post
// effect (the PostProcessVolume on "Monster Chase Post Processing") follows its curve. The effects fire at
// most once per cool-down; MonsterIsClose is raised every frame for every monster that passes the test.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/render/PostProcessVolume.h"

namespace game {

class MonsterInfo;

class MonsterChaseGFX : public eng::Behaviour {
public:
    eng::Ref<eng::SceneObject> player;  // the object with PlayerMovement, found at creation
    bool doChaseGFX = true;
    float closeThreshold = 10;  // this near or nearer
    bool checkObstructingObjects = true;
    eng::LayerMask obstructingObstaclesMask;
    float screenShakeIntensity = 0;
    float screenShakeTime = 0;
    std::vector<std::string> excludedMonsterNames;
    eng::Event<eng::SceneObject*> MonsterIsClose;
    eng::Ref<eng::PostProcessVolume> monsterChasePostProcessing;  // found at start
    bool chaseSequenceActivated = false;
    eng::Curve postProcessingWeightCurve;
    float timeUntilRestartSequence = 20;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void ActivateMonsterChaseGFX(MonsterInfo* monsterWhoActivated);
    // Ends the cool-down; called by name after timeUntilRestartSequence seconds.
    void RestartChaseSequence() { chaseSequenceActivated = false; }
    eng::Task PostProcessingCurve();
    // Called when an excluded monster passes the test.
    virtual void ExcludedMonsterTriggeredGFX(MonsterInfo* monsterThatTriggered) {}
};

}  // namespace game
