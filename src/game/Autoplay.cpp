#include "game/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "flow/ExitDoor.h"
#include "items/ItemAlmondWater.h"
#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "monsters/DeathManager.h"
#include "monsters/MonsterMovement.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerMovement.h"

namespace game {
using namespace eng;
using Key = AutoplayMaze::Key;

namespace {

std::vector<AutoplayBot::Goal>& Goals() {
    static std::vector<AutoplayBot::Goal> goals;
    return goals;
}

constexpr float kWaypointReached = 0.6f;
constexpr float kThreatSight = 10;      // a monster this close in sight is run from...
constexpr float kThreatNear = 5;        // ...and this close whatever lies between
constexpr float kWary = 24;             // with nothing safe to do, monsters this close are run from
constexpr float kGridReach = 21;        // goals stay this far inside the grid's 24-unit half-width
constexpr float kItemSight = 14;
constexpr float kSafetyRadius = 6;      // a way may not pass a monster closer than this...
constexpr float kSafetyLookAhead = 16;  // ...along its first this many units
constexpr int kFleeDepth = 8;           // tiles looked ahead when fleeing
constexpr int kExploreDepth = 6;
constexpr int kOpenEnough = 5;  // cells within four steps beyond a goal: fewer means a dead-end branch

bool InGrid(Vec2 p, Vec2 me, float margin = 0) {
    return std::fabs(p.x - me.x) <= kGridReach - margin && std::fabs(p.y - me.y) <= kGridReach - margin;
}

}  // namespace

void AutoplayBot::AddGoal(Goal goal) {
    Goals().push_back(std::move(goal));
    std::stable_sort(Goals().begin(), Goals().end(),
                     [](const Goal& a, const Goal& b) { return a.priority > b.priority; });
}
void AutoplayBot::ClearGoals() { Goals().clear(); }

SceneObject* AutoplayBot::Player() const {
    PlayerMovement* p = player_.value.Get();
    return p ? p->gameObject() : nullptr;
}

LayerMask AutoplayBot::BlockingMask() const {
    LayerMask m;
    for (const char* n : {"Walls", "Corners", "Door", "Obstacles"})
        if (int l = Layers::NameToLayer(n); l >= 0) m.bits |= 1u << l;
    return m;
}

bool AutoplayBot::ClearLine(Vec2 a, Vec2 b) const {
    QueriesHitTriggersScope scope(false);
    return !Physics2D::Linecast(a, b, BlockingMask());
}

void AutoplayBot::Debug(const char* what) const {
    if (!std::getenv("GAME_AUTOPLAY_DEBUG")) return;
    const Vec2 me = Player()->position().xy();
    float nearest = -1;
    for (Vec2 m : MonsterPositions())
        if (nearest < 0 || Vec2::Distance(m, me) < nearest) nearest = Vec2::Distance(m, me);
    std::fprintf(stderr, "autoplay %s t=%.2f at (%.1f, %.1f) goal %s (%.1f, %.1f) monster %.1f tiles %zu\n", what,
                 Time::time, me.x, me.y, plan_.value.name.c_str(), plan_.value.target.x, plan_.value.target.y,
                 nearest, tdm_.value ? tdm_.value->tiles.size() : size_t(0));
}

bool AutoplayBot::FindRefs() {
    if (!player_.value) player_.value = FindObjectOfType<PlayerMovement>();
    if (!joystick_.value) joystick_.value = FindObjectOfType<OnScreenJoystick>(true);
    if (!tdm_.value) tdm_.value = FindObjectOfType<TileDataManager>();
    if (!finder_.value) finder_.value = FindObjectOfType<PathFinder>();
    PlayerMovement* pm = player_.value.Get();
    OnScreenJoystick* js = joystick_.value.Get();
    if (!pm || !js || !tdm_.value) return false;
    // The companion scene with the joystick may come in after the player looked for it.
    if (!pm->joystick) pm->joystick = js;
    return true;
}

std::vector<Vec2> AutoplayBot::MonsterPositions() const {
    std::vector<Vec2> r;
    for (MonsterMovement* m : FindObjectsOfType<MonsterMovement>()) r.push_back(m->position().xy());
    return r;
}

std::optional<Vec2> AutoplayBot::Threat(float* distance, bool anySight, float range) const {
    const Vec2 me = Player()->position().xy();
    std::optional<Vec2> threat;
    float best = 1e9f;
    for (Vec2 at : MonsterPositions()) {
        const float d = Vec2::Distance(at, me);
        const bool counts = anySight ? d < range : (d < kThreatNear || (d < kThreatSight && ClearLine(me, at)));
        if (counts && d < best) {
            best = d;
            threat = at;
        }
    }
    if (distance) *distance = best;
    return threat;
}

float AutoplayBot::Clearance(const std::vector<Vec2>& w) const {
    const Vec2 me = Player()->position().xy();
    float worst = 1e9f;
    for (Vec2 m : MonsterPositions()) {
        const float d0 = Vec2::Distance(me, m);
        if (d0 > kSafetyLookAhead + kSafetyRadius) continue;
        // The first stretch may not come nearer the monster than the player is now, nor within a few units.
        const float limit = std::min(kSafetyRadius, d0 - 1.0f);
        Vec2 from = me;
        float walked = 0;
        for (Vec2 to : w) {
            const float len = Vec2::Distance(from, to);
            for (float s = 0; s <= len; s += 0.5f) {
                const Vec2 p = from + (to - from) * (len > 0 ? s / len : 0.0f);
                worst = std::min(worst, Vec2::Distance(p, m) - limit);
            }
            walked += len;
            if (walked > kSafetyLookAhead) break;
            from = to;
        }
    }
    return worst;
}

std::vector<Vec2> AutoplayBot::PathTo(Vec2 target) {
    PathFinder* f = finder_.value.Get();
    SceneObject* p = Player();
    if (!f || !p) return {};
    const Vec2 from = p->position().xy();
    f->gridCenter = {math::RoundHalfToEven(from.x), math::RoundHalfToEven(from.y)};
    f->Rescan();
    PathResult r = f->FindPath(from, target);
    if (r.hasError) return {};
    return r.waypoints;
}

std::vector<Vec2> AutoplayBot::WayThrough(Key cell, const std::unordered_map<Key, Key>& parent) {
    const Vec2 me = Player()->position().xy();
    const Key start = AutoplayMaze::KeyOf(me);
    // From the cell back towards the player, the first centre the grid covers with room to spare.
    for (Key k = cell;;) {
        const Vec2 at = maze_.value.Centre(k);
        if (InGrid(at, me, 3) || k == start) return k == start ? std::vector<Vec2>{} : PathTo(at);
        auto it = parent.find(k);
        if (it == parent.end()) return {};
        k = it->second;
    }
}

std::vector<Vec2> AutoplayBot::WayAlong(Vec2 goal) {
    const Vec2 me = Player()->position().xy();
    if (InGrid(goal, me)) {
        std::vector<Vec2> w = PathTo(goal);
        if (!w.empty()) return w;
    }
    std::vector<Vec2> route = maze_.value.Route(AutoplayMaze::KeyOf(me), AutoplayMaze::KeyOf(goal));
    for (size_t i = route.size(); i-- > 0;) {
        if (!InGrid(route[i], me, 3)) continue;
        std::vector<Vec2> w = PathTo(route[i]);
        if (!w.empty()) return w;
    }
    return {};
}

std::optional<AutoplayBot::Plan> AutoplayBot::FleeFrom(Vec2 danger) {
    // The door, when the way there leads away, is the best way out.
    if (ExitDoor* door = FindObjectOfType<ExitDoor>(); door && !door->isInDoor) {
        std::vector<Vec2> w = WayAlong(door->position().xy());
        if (!w.empty() && Safe(w)) return Plan{"door", door->position().xy(), std::move(w)};
    }
    const Vec2 me = Player()->position().xy();
    AutoplayMaze& maze = maze_.value;
    // Tiles the player reaches well before the monster does (distances through the maze), far on, not at a dead
    // end, unvisited first.
    std::unordered_map<Key, Key> parent;
    const auto mine = maze.DistancesFrom(me, kFleeDepth * AutoplayMaze::kCell, &parent);
    const auto theirs = maze.DistancesFrom(danger, 2 * kFleeDepth * AutoplayMaze::kCell);
    struct Candidate {
        Key cell;
        float score;
    };
    std::vector<Candidate> cs;
    for (const auto& [cell, d] : mine) {
        if (d < 10) continue;
        auto it = theirs.find(cell);
        const float lead = (it != theirs.end() ? it->second : 3 * kFleeDepth * AutoplayMaze::kCell) - d;
        auto up = parent.find(cell);
        const bool deadEnd = maze.Openness(cell, up != parent.end() ? up->second : cell, 4) < kOpenEnough;
        const bool fresh = !visited_.value.count(cell);
        // Cells the monster reaches first rank last but still rank: a poor way out beats running into a wall.
        cs.push_back({cell, std::min(lead, 24.0f) + (lead < 3 ? lead - 40 : 0.0f) + 0.5f * d + (fresh ? 8.0f : 0.0f) -
                                (deadEnd ? 30.0f : 0.0f)});
    }
    std::sort(cs.begin(), cs.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    // Keep running to the cell chosen before unless another is clearly better: dithering between two is fatal.
    if (plan_.value.name == "flee" && !cs.empty()) {
        const Key kept = AutoplayMaze::KeyOf(plan_.value.target);
        for (const Candidate& c : cs)
            if (c.cell == kept && c.score > cs[0].score - 8) {
                std::vector<Vec2> w = WayThrough(kept, parent);
                if (!w.empty() && Clearance(w) >= 0) return Plan{"flee", maze.Centre(kept), std::move(w)};
                break;
            }
    }
    std::optional<Plan> roomiest;
    float room = -1e9f;
    for (size_t i = 0; i < cs.size() && i < 8; ++i) {
        std::vector<Vec2> w = WayThrough(cs[i].cell, parent);
        if (w.empty()) continue;
        const float c = Clearance(w);
        Plan p{"flee", maze.Centre(cs[i].cell), std::move(w)};
        if (c >= 0) return p;
        if (c > room) {
            room = c;
            roomiest = std::move(p);
        }
    }
    if (roomiest) return roomiest;
    // Nowhere better known: straight away from it.
    const Vec2 away = me + (me - danger).Normalized() * 6.0f;
    return Plan{"flee", away, {away}};
}

std::optional<AutoplayBot::Plan> AutoplayBot::FleePlan() {
    float d = 0;
    std::optional<Vec2> threat = Threat(&d);
    if (!threat) return std::nullopt;
    return FleeFrom(*threat);
}

std::optional<AutoplayBot::Plan> AutoplayBot::DoorPlan() {
    ExitDoor* door = FindObjectOfType<ExitDoor>();
    if (!door || door->isInDoor) return std::nullopt;
    const Vec2 at = door->position().xy();
    std::vector<Vec2> w = WayAlong(at);
    if (w.empty() || !Safe(w)) {
        // No known way there yet (or not a safe one): explore towards the door, so the maze grows there.
        heading_.value = (at - Player()->position().xy()).Normalized();
        headingSet_.value = true;
        headingAge_.value = 0;
        return std::nullopt;
    }
    return Plan{"door", at, std::move(w)};
}

std::optional<AutoplayBot::Plan> AutoplayBot::ItemPlan() {
    // One boost at a time: a second one would compound on the first.
    PlayerMovement* pm = player_.value.Get();
    if (pm->CurrentSpeed() > pm->StartSpeed() * 1.01f) return std::nullopt;
    const Vec2 me = Player()->position().xy();
    ItemAlmondWater* nearest = nullptr;
    float best = kItemSight;
    for (ItemAlmondWater* item : FindObjectsOfType<ItemAlmondWater>()) {
        if (item->itemUsed) continue;
        const Vec2 at = item->position().xy();
        const float d = Vec2::Distance(at, me);
        if (d < best && ClearLine(me, at)) {
            best = d;
            nearest = item;
        }
    }
    if (!nearest) return std::nullopt;
    std::vector<Vec2> w = PathTo(nearest->position().xy());
    if (w.empty() || !Safe(w)) return std::nullopt;
    return Plan{"item", nearest->position().xy(), std::move(w)};
}

void AutoplayBot::AimHeading() {
    // Towards the nearest open connection point: the edge of the maze that lies closest, where it grows.
    const Vec2 me = Player()->position().xy();
    Vec2 best;
    float bestD = 1e9f;
    for (auto& cp : tdm_.value->connectionPoints)
        if (SceneObject* o = cp.Get()) {
            const float d = Vec2::Distance(o->position().xy(), me);
            if (d > 4 && d < bestD) {
                bestD = d;
                best = o->position().xy() - me;
            }
        }
    heading_.value = bestD < 1e9f ? best.Normalized() : math::Rotate({1, 0}, Random::Range(0.0f, 360.0f));
    headingSet_.value = true;
    headingAge_.value = 0;
}

std::optional<AutoplayBot::Plan> AutoplayBot::ExplorePlan(bool safeOnly) {
    const Vec2 me = Player()->position().xy();
    const Plan& current = plan_.value;
    // Keep to the goal chosen until it is reached or proves unreachable, so two goals never take turns.
    if (current.name == "explore" && !unreachable_.value.count(AutoplayMaze::KeyOf(current.target)) &&
        Vec2::Distance(current.target, me) > 2 * kWaypointReached) {
        std::vector<Vec2> w = WayAlong(current.target);
        if (!w.empty() && (!safeOnly || Safe(w))) return Plan{"explore", current.target, std::move(w)};
        if (w.empty()) unreachable_.value.insert(AutoplayMaze::KeyOf(current.target));
    }
    if (!headingSet_.value || headingAge_.value > 20) AimHeading();
    AutoplayMaze& maze = maze_.value;
    std::unordered_map<Key, Key> parent;
    const auto reach = maze.DistancesFrom(me, kExploreDepth * AutoplayMaze::kCell, &parent);
    // With a monster about, only goals the player reaches well before it, and none at a dead end.
    float dangerDistance = 0;
    const std::optional<Vec2> danger = Threat(&dangerDistance, true, kWary);
    std::unordered_map<Key, float> theirs;
    if (danger && safeOnly) theirs = maze.DistancesFrom(*danger, 2 * kExploreDepth * AutoplayMaze::kCell);
    struct Candidate {
        Key cell;
        float score;
    };
    std::vector<Candidate> cs;
    for (const auto& [cell, walk] : reach) {
        if (walk < 4 || unreachable_.value.count(cell)) continue;
        if (safeOnly) {
            // Dead-end branches add nothing to the maze and trap the player when a monster comes.
            auto up = parent.find(cell);
            if (maze.Openness(cell, up != parent.end() ? up->second : cell, 4) < kOpenEnough) continue;
            if (danger) {
                auto it = theirs.find(cell);
                if (it != theirs.end() && it->second - walk < 8) continue;
            }
        }
        const Vec2 d = maze.Centre(cell) - me;
        const bool fresh = !visited_.value.count(cell);
        cs.push_back({cell, Vec2::Dot(d, heading_.value) + (fresh ? 12.0f : 0.0f) + Random::Range(0.0f, 2.0f)});
    }
    std::sort(cs.begin(), cs.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    for (size_t i = 0; i < cs.size() && i < 6; ++i) {
        std::vector<Vec2> w = WayThrough(cs[i].cell, parent);
        if (w.empty()) {
            unreachable_.value.insert(cs[i].cell);
            continue;
        }
        if (!safeOnly || Safe(w)) return Plan{"explore", maze.Centre(cs[i].cell), std::move(w)};
    }
    // Nothing ahead: turn a quarter for next time.
    heading_.value = Random::Value() < 0.5f ? Vec2{-heading_.value.y, heading_.value.x}
                                            : Vec2{heading_.value.y, -heading_.value.x};
    return std::nullopt;
}

std::optional<AutoplayBot::Plan> AutoplayBot::HookPlan(const Goal& goal) {
    std::optional<Vec2> t = goal.target(*this);
    if (!t) return std::nullopt;
    std::vector<Vec2> w = WayAlong(*t);
    if (w.empty()) return std::nullopt;
    return Plan{goal.name, *t, std::move(w)};
}

std::optional<AutoplayBot::Plan> AutoplayBot::Replan() {
    struct BuiltIn {
        int priority;
        std::optional<Plan> (AutoplayBot::*fn)();
    } builtIns[] = {{kFleePriority, &AutoplayBot::FleePlan},
                    {kDoorPriority, &AutoplayBot::DoorPlan},
                    {kItemPriority, &AutoplayBot::ItemPlan}};
    const std::vector<Goal>& hooks = Goals();
    size_t h = 0;
    for (const BuiltIn& b : builtIns) {
        for (; h < hooks.size() && hooks[h].priority > b.priority; ++h)
            if (std::optional<Plan> p = HookPlan(hooks[h])) return p;
        if (std::optional<Plan> p = (this->*b.fn)()) return p;
    }
    for (; h < hooks.size() && hooks[h].priority > kExplorePriority; ++h)
        if (std::optional<Plan> p = HookPlan(hooks[h])) return p;
    if (std::optional<Plan> p = ExplorePlan(true)) return p;
    for (; h < hooks.size(); ++h)
        if (std::optional<Plan> p = HookPlan(hooks[h])) return p;
    // Nothing safe to do: standing still is the worst of all, so run from whatever comes, or walk on anyway.
    float d = 0;
    if (std::optional<Vec2> m = Threat(&d, true, kWary)) return FleeFrom(*m);
    return ExplorePlan(false);
}

std::vector<Vec2> AutoplayBot::RemainingPath() const {
    const auto& w = plan_.value.waypoints;
    return std::vector<Vec2>(w.begin() + std::ptrdiff_t(std::min(next_.value, w.size())), w.end());
}

void AutoplayBot::Steer() {
    OnScreenJoystick* js = joystick_.value.Get();
    const Vec2 me = Player()->position().xy();
    if (nudgeTime_.value > 0) {
        js->SetBotInput(nudge_.value);
        return;
    }
    Plan& p = plan_.value;
    auto& w = p.waypoints;
    size_t& i = next_.value;
    while (i < w.size() && Vec2::Distance(w[i], me) < kWaypointReached) ++i;
    // Cut a corner that lies in plain view.
    if (i + 1 < w.size() && Vec2::Distance(w[i], me) < 2.5f && ClearLine(me, w[i + 1])) ++i;
    if (i < w.size()) {
        js->SetBotInput((w[i] - me).Normalized());
        return;
    }
    // At the end of the way: into the goal itself when it is that near (the door's trigger, an item).
    if (!p.name.empty() && Vec2::Distance(p.target, me) < 3 && Vec2::Distance(p.target, me) > 0.2f) {
        js->SetBotInput((p.target - me).Normalized());
        return;
    }
    js->SetBotInput({0, 0});
    if (!w.empty()) replanIn_.value = 0;  // arrived: choose the next goal now
}

void AutoplayBot::UpdateStuck(float dt) {
    const Vec2 me = Player()->position().xy();
    if (nudgeTime_.value > 0) {
        nudgeTime_.value -= dt;
        if (nudgeTime_.value <= 0) replanIn_.value = 0;
        return;
    }
    stuckTime_.value += dt;
    if (Vec2::Distance(me, stuckFrom_.value) > 1.0f) {
        stuckFrom_.value = me;
        stuckTime_.value = 0;
        return;
    }
    if (stuckTime_.value < 2.0f || plan_.value.name.empty()) return;
    // Not getting anywhere: give up on this goal, step aside for a moment and think again.
    if (plan_.value.name == "explore") unreachable_.value.insert(AutoplayMaze::KeyOf(plan_.value.target));
    plan_.value.waypoints.clear();
    nudge_.value = math::Rotate({1, 0}, Random::Range(0.0f, 360.0f));
    nudgeTime_.value = 0.6f;
    stuckTime_.value = 0;
    Debug("stuck");
}

void AutoplayBot::Update() {
    if (Time::timeScale == 0) return;
    if (!FindRefs()) return;
    const float dt = Time::deltaTime;
    const Vec2 me = Player()->position().xy();
    if (DeathManager::jumpscareIsPlaying && !reportedDeath_.value) {
        reportedDeath_.value = true;
        Debug("died");
    }
    maze_.value.Update(*tdm_.value);
    visited_.value.insert(AutoplayMaze::KeyOf(me));
    headingAge_.value += dt;
    forgetIn_.value -= dt;
    if (forgetIn_.value <= 0) {
        // Walls open and close as the maze grows: look again now and then.
        maze_.value.ForgetWalls();
        unreachable_.value.clear();
        forgetIn_.value = 15;
    }
    replanIn_.value -= dt;
    sinceReplan_.value += dt;
    // A monster in sight while the way ahead leads to it: think again at once.
    if (sinceReplan_.value > 0.15f && plan_.value.name != "flee" && Threat(nullptr) && !Safe(RemainingPath()))
        replanIn_.value = 0;
    if (replanIn_.value <= 0 && nudgeTime_.value <= 0) {
        sinceReplan_.value = 0;
        const std::string before = plan_.value.name;
        std::optional<Plan> p = Replan();
        plan_.value = p ? std::move(*p) : Plan{};
        next_.value = 0;
        const std::string& g = plan_.value.name;
        replanIn_.value = g == "flee" ? 0.3f : g == "door" ? 0.25f : g == "explore" ? 1.5f : 0.5f;
        if (g != before || std::getenv("GAME_AUTOPLAY_TRACE")) Debug("plan");
    }
    Steer();
    UpdateStuck(dt);
    if (std::getenv("GAME_AUTOPLAY_TRACE"))
        for (Vec2 m : MonsterPositions())
            if (Vec2::Distance(m, me) < 12)
                std::fprintf(stderr, "  trace t=%.3f me=(%.2f,%.2f) m=(%.2f,%.2f) d=%.2f in=(%.2f,%.2f) next=%zu/%zu\n", Time::time, me.x, me.y, m.x, m.y,
                             Vec2::Distance(m, me), joystick_.value->Horizontal(), joystick_.value->Vertical(), next_.value, plan_.value.waypoints.size());
}

void AttachAutoplay(World& world) {
    Scene* s = world.Scenes().GetActiveScene();
    if (!s) return;
    world.CreateObject("Autoplay", nullptr, s)->AddComponent<AutoplayBot>();
}

}  // namespace game
