/*
 * Steers the body each frame while a separate task renews the path. GeneratePathCoroutine
 * recentres and rescans the grid and asks the seeker for a path, OnPathComplete stores it, and
 * Update pushes the body toward TargetPoint and steps through the waypoints. CurrentStats serves
 * both sides, giving speed and drag to the steering and the re-planning interval to the task.
 */
#include "monsters/MonsterMovement.h"

#include "monsters/DeathManager.h"
#include "monsters/MonsterClose.h"
#include "monsters/MonsterRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "player/PlayerMovement.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

void MonsterMovement::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("rb", rb);
    v("seeker", seeker);
    v("player", player);
    v("currentTarget", currentTarget);
    v("mc", mc);
    v("pathfinding", pathfinding);
    v("currentWaypoint", currentWaypoint);
    v("regularStats", regularStats);
    v("slowThreshold", slowThreshold);
    v("isSlow", isSlow);
    v("slowStats", slowStats);
    v("closeToPlayerStats", closeToPlayerStats);
    v("farUnobstructing", farUnobstructing);
    v("farObstructing", farObstructing);
    v("inPoolStats", inPoolStats);
    v("monsterIsInPool", monsterIsInPool);
    v("currentTimeBeforeGenerateNextPath", currentTimeBeforeGenerateNextPath);
}

std::string MonsterMovement::Validate() const {
    if (!regularStats) return "regularStats: missing (the stats used when no other situation applies)";
    return {};
}

const MonsterStats* MonsterMovement::CurrentStats() const {
    static const MonsterStats defaults;
    auto pick = [this](const MonsterStats* s) -> const MonsterStats* {
        if (s) return s;
        return regularStats ? regularStats : &defaults;
    };
    const MonsterClose* c = mc.Get();
    // The order is the priority: a monster both in water and close uses inPoolStats. Each
    // proximity test costs a line cast, made only when the cases before it fail.
    if (monsterIsInPool) return pick(inPoolStats);
    if (c && c->IsClose()) return pick(closeToPlayerStats);
    if (isSlow) return pick(slowStats);
    if (c && c->IsFarUnobstructing()) return pick(farUnobstructing);
    if (c && c->IsFarObstructing()) return pick(farObstructing);
    return pick(regularStats);
}

void MonsterMovement::Awake() {
    EnrolMonster(this);
    pathfinding = eng::FindObjectOfType<eng::PathFinder>();
    rb = GetComponent<eng::Rigidbody2D>();
    seeker = GetComponent<eng::PathRequester>();
    mc = GetComponent<MonsterClose>();
    auto* pm = eng::FindObjectOfType<PlayerMovement>();
    player = pm ? pm->gameObject() : nullptr;
}

void MonsterMovement::Start() {
    // Set before CurrentStats, whose proximity tests measure to the current target.
    currentTarget = player;
    oldStat = CurrentStats();
    StartCoroutine(GeneratePathCoroutine());
}

bool MonsterMovement::IsCloseNow() const {
    return mc && mc->IsClose();
}

// A half goes to the even neighbour: (2.5, 3.5) becomes (2, 4).
Vec2 MonsterMovement::GridCenterFor(Vec3 p) {
    return {eng::math::RoundHalfToEven(p.x), eng::math::RoundHalfToEven(p.y)};
}

eng::Task MonsterMovement::GeneratePathCoroutine() {
    for (;;) {
        // No path is requested while close, because TargetPoint then heads straight for the
        // target.
        if (IsCloseNow()) {
            co_await eng::NextFrame();
            continue;
        }
        currentTimeBeforeGenerateNextPath = CurrentStats()->timeBeforeGenerateNextPath;
        if (pathfinding) {
            pathfinding->gridCenter = GridCenterFor(gameObject()->position());
            pathfinding->Rescan();
        }
        if (seeker && rb && currentTarget)
            seeker->RequestPath(
                Vec3(rb->position()), currentTarget->position(),
                [this](const eng::PathResult& p) { OnPathComplete(p); }, this);
        bool waited = false;
        while (currentTimeBeforeGenerateNextPath > 0) {
            currentTimeBeforeGenerateNextPath -= eng::Time().deltaTime;
            co_await eng::NextFrame();
            waited = true;
            const MonsterStats* now = CurrentStats();
            // Stats are compared by pointer. A change, say from regular to slow, cuts the wait
            // short so that a new path is requested and the new interval applies.
            if (now != oldStat) {
                oldStat = now;
                break;
            }
        }
        // Stats that say 0 would otherwise request again and again within one frame.
        if (!waited) co_await eng::NextFrame();
    }
}

void MonsterMovement::OnPathComplete(const eng::PathResult& p) {
    // A failed or empty result keeps the old path, so a stored path has at least one waypoint, as
    // TargetPoint needs.
    if (p.hasError || p.waypoints.empty()) return;
    path = p;
    currentWaypoint = 0;
}

void MonsterMovement::Update() {
    if (!rb) return;
    if (DeathManager::Run().jumpscareIsPlaying) {
        // Zeroed on every frame of the sequence, and the return skips the steering force.
        rb->SetVelocity({0, 0});
        return;
    }
    // Refreshed first because CurrentStats reads it on the next line. At the default threshold of
    // 5, slow means a speed below about 2.24.
    isSlow = rb->velocity().SqrMagnitude() < slowThreshold;
    rb->SetLinearDrag(CurrentStats()->linearDrag);
    if (!currentTarget) currentTarget = player;
    MoveToPoint(TargetPoint());
    if (!IsCloseNow() && path) IncrementWaypointIfCloseEnough();
}

Vec2 MonsterMovement::TargetPoint() {
    Vec2 w;
    const auto& p = path;
    if (p) {
        // Keeps the index inside the path, since it passes the end once the last waypoint is
        // reached: with 3 waypoints, 3 becomes 0.
        if (currentWaypoint >= int(p->waypoints.size()) || currentWaypoint < 0) currentWaypoint = 0;
        w = p->waypoints[size_t(currentWaypoint)];
    }
    if (!IsCloseNow() && p) return w;
    if (eng::SceneObject* t = currentTarget.Get()) return t->position().xy();
    return rb ? rb->position() : gameObject()->position().xy();
}

void MonsterMovement::MoveToPoint(Vec2 targetPoint) {
    if (!rb) return;
    Vec2 d = targetPoint - rb->position();
    // A distance this small has no usable direction, so the force becomes zero instead of dividing
    // by almost nothing.
    d = d.Magnitude() > 0.00001f ? d.Normalized() : Vec2{};
    // Scaling by mass gives light and heavy bodies the same acceleration for one speed stat.
    rb->AddForce(d * CurrentStats()->speed * eng::Time().deltaTime * rb->mass);
}

void MonsterMovement::IncrementWaypointIfCloseEnough() {
    if (!rb) return;
    if (Vec2::Distance(rb->position(), TargetPoint()) < CurrentStats()->nextWaypointDistance)
        ++currentWaypoint;
}

// Measures to the target itself, not to a waypoint, though with the same nextWaypointDistance;
// false without a body or a target.
bool MonsterMovement::HasReachedCurrentTarget() const {
    eng::SceneObject* t = currentTarget.Get();
    if (!rb || !t) return false;
    return Vec2::Distance(rb->position(), t->position().xy()) < CurrentStats()->nextWaypointDistance;
}

}  // namespace game
