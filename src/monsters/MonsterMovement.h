#pragma once
// Drives a monster's body toward its current target (normally the player): along waypoints from the level's
// PathFinder while it is not close, straight at the target once it is close and sees it. The stats in force
// (speed, drag, re-planning interval) are chosen every frame from the monster's situation, first match wins:
// in pool water, close, slow, far in sight, far behind walls, else regular.
//
// Base of the special monsters: they override CurrentStats, Awake, Start, Update and TargetPoint. Every call
// below goes through those virtual operations.
#include <optional>

#include "monsters/MonsterClose.h"
#include "monsters/MonsterStats.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"
#include "platform/pathfinding/PathResult.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

class MonsterMovement : public eng::Behaviour {
public:
    eng::Ref<eng::Rigidbody2D> rb;             // own body, found at creation
    eng::Ref<eng::PathRequester> seeker;       // own requester, found at creation
    eng::Ref<eng::SceneObject> player;         // the object with PlayerMovement, found at creation
    eng::Ref<eng::SceneObject> currentTarget;  // the player from start
    eng::Ref<MonsterClose> mc;                 // own proximity tests, found at creation
    eng::Ref<eng::PathFinder> pathfinding;     // the level's, found at creation
    std::optional<eng::PathResult> path;       // the last successful path; none before the first
    int currentWaypoint = 0;
    MonsterStats* regularStats = nullptr;
    float slowThreshold = 5;  // slow while the squared speed is below this
    bool isSlow = false;
    MonsterStats* slowStats = nullptr;
    MonsterStats* closeToPlayerStats = nullptr;
    MonsterStats* farUnobstructing = nullptr;
    MonsterStats* farObstructing = nullptr;
    MonsterStats* inPoolStats = nullptr;
    bool monsterIsInPool = false;  // set by the monster's graphics on the pool water events
    const MonsterStats* oldStat = nullptr;
    float currentTimeBeforeGenerateNextPath = 0;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;

    eng::SceneObject* Player() const { return player.Get(); }
    eng::SceneObject* CurrentTarget() const { return currentTarget.Get(); }
    MonsterClose* MC() const { return mc.Get(); }
    // The stats in force now; never null (missing assets fall back to regularStats, then to the defaults).
    virtual const MonsterStats* CurrentStats() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The point steered to this frame: the current waypoint while not close, else the target.
    virtual eng::Vec2 TargetPoint();

    // Adds this frame's steering force toward the point.
    void MoveToPoint(eng::Vec2 targetPoint);
    void IncrementWaypointIfCloseEnough();
    bool HasReachedCurrentTarget() const;
    void ChangeTarget(eng::SceneObject* newTarget) { currentTarget = newTarget; }
    void ResetCurrentWaypoint() { currentWaypoint = 0; }
    void OnPathComplete(const eng::PathResult& p);
    // The path-request loop, for as long as the monster lives.
    eng::Task GeneratePathCoroutine();

protected:
    bool IsCloseNow() const;
    // Where the grid goes before a request: the node position, each coordinate rounded half to even.
    static eng::Vec2 GridCenterFor(eng::Vec3 nodePosition);
};

}  // namespace game
