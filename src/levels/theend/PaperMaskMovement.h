#pragma once
// The paper mask of The End: a monster that walks a circuit of authored roaming points instead of hunting all
// the time. A MonsterIsClose report of the chase effects (any monster) starts a chase; while close it runs at
// the player, out of reach it goes back to where it last had the player and waits. After startDelayUntilRoam
// seconds out of reach it gives up and returns to the circuit at the roaming point nearest to it. While the
// computer's menu is open the player is its target, and once close it uses playerInComputerUIStats.
//
// The circuit visits every roaming point in list order and wraps to the first after the last.
//
// Content type "PaperMaskMovement": the MonsterMovement fields, plus `roamingPoints` (at least one),
// `targetPointIndex`, `startDelayUntilRoam`, `computerUI` (the menu object), `playerInComputerUIStats`.
#include <vector>

#include "monsters/MonsterChaseGFX.h"
#include "monsters/MonsterMovement.h"

namespace game {

class PaperMaskMovement : public MonsterMovement {
public:
    enum class MonsterState { Roaming = 0, Chasing = 1 };

    eng::Ref<MonsterChaseGFX> mcgfx;  // found by type at creation
    MonsterState lastMonsterState = MonsterState::Roaming;
    MonsterState currentMonsterState = MonsterState::Roaming;
    std::vector<eng::Ref<eng::SceneObject>> roamingPoints;
    int targetPointIndex = 0;
    eng::Ref<eng::SceneObject> targetPoint;  // the first point walked to
    float startDelayUntilRoam = 5;           // seconds of scaled time out of reach before giving up
    float currentDelayUntilRoam = 0;
    eng::Vec2 lastMonsterPos;               // own position when it last was close while chasing
    eng::Ref<eng::SceneObject> computerUI;  // active exactly while the computer's menu is open
    MonsterStats* playerInComputerUIStats = nullptr;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;

    const std::vector<eng::Ref<eng::SceneObject>>& RoamingPoints() const { return roamingPoints; }
    bool playerInComputerUI() const;

    const MonsterStats* CurrentStats() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    eng::Vec2 TargetPoint() override;

    // The chase effects' listener: any reported monster starts the chase.
    void FocusOnPlayer(eng::SceneObject* monster);
    // Targets the roaming point nearest to the paper mask (the first of equally near ones).
    void FocusOnClosestRoamingPoint();
    // The index after targetPointIndex, back to 0 after the last point.
    int IncrementTargetPoint() const;
};

}  // namespace game
