#include "game/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>
#include <cstdio>
#include <cstdlib>

#include "flow/ExitDoor.h"
#include "items/ItemAlmondWater.h"
#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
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

namespace {

std::vector<AutoplayBot::Goal>& Goals() {
    static std::vector<AutoplayBot::Goal> goals;
    return goals;
}

constexpr float kWaypointReached = 0.6f;
constexpr float kThreatSight = 10;  // a monster this close in sight is run from
constexpr float kThreatNear = 5;    // this close it is run from whatever lies between
constexpr float kGridReach = 21;    // goals stay this far inside the grid's 24-unit half-width
constexpr float kItemSight = 14;
constexpr float kSafetyRadius = 6;      // a way may not pass a monster closer than this...
constexpr float kSafetyLookAhead = 16;  // ...along its first this many units

Vec2 PerpendicularTurn(Vec2 v, bool left) { return left ? Vec2{-v.y, v.x} : Vec2{v.y, -v.x}; }

}  // namespace

void AutoplayBot::AddGoal(Goal goal) {
    Goals().push_back(std::move(goal));
    std::stable_sort(Goals().begin(), Goals().end(), [](const Goal& a, const Goal& b) { return a.priority > b.priority; });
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

long long AutoplayBot::CellKey(Vec2 p) {
    const long long x = std::lround(p.x / kCell), y = std::lround(p.y / kCell);
    return (x << 32) ^ (y & 0xffffffffLL);
}

bool AutoplayBot::FindRefs() {
    if (!player_.value) player_.value = FindObjectOfType<PlayerMovement>();
    if (!joystick_.value) joystick_.value = FindObjectOfType<OnScreenJoystick>(true);
    if (!tdm_.value) tdm_.value = FindObjectOfType<TileDataManager>();
    if (!finder_.value) finder_.value = FindObjectOfType<PathFinder>();
    PlayerMovement* pm = player_.value.Get();
    OnScreenJoystick* js = joystick_.value.Get();
    if (!pm || !js) return false;
    // The companion scene with the joystick may come in after the player looked for it.
    if (!pm->joystick) pm->joystick = js;
    if (!js->gameObject()->activeSelf()) js->gameObject()->SetActive(true);
    return true;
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

std::vector<Vec2> AutoplayBot::MonsterPositions() const {
    std::vector<Vec2> r;
    for (MonsterMovement* m : FindObjectsOfType<MonsterMovement>()) r.push_back(m->position().xy());
    return r;
}

std::optional<Vec2> AutoplayBot::Threat(float* distance) const {
    const Vec2 me = Player()->position().xy();
    std::optional<Vec2> threat;
    float best = 1e9f;
    for (Vec2 at : MonsterPositions()) {
        const float d = Vec2::Distance(at, me);
        if (d < best && (d < kThreatNear || (d < kThreatSight && ClearLine(me, at)))) {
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
        // The first stretch of the way may not come nearer the monster than it is now (or than a few units).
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

bool AutoplayBot::Safe(const std::vector<Vec2>& w) const { return Clearance(w) >= 0; }

std::optional<AutoplayBot::Plan> AutoplayBot::FleePlan() {
    float best = 0;
    std::optional<Vec2> threat = Threat(&best);
    if (!threat) return std::nullopt;
    // The door, when the way to it leads away, is the best way out.
    if (ExitDoor* door = FindObjectOfType<ExitDoor>(); door && !door->isInDoor) {
        std::vector<Vec2> w = WayAlong(door->position().xy());
        if (!w.empty() && Safe(w)) return Plan{"door", door->position().xy(), std::move(w)};
    }
    const Vec2 me = Player()->position().xy();
    const Vec2 danger = *threat;
    // Tiles that lie well beyond the player as seen from the monster, farthest from it first.
    struct Candidate {
        Vec2 at;
        float score;
    };
    std::vector<Candidate> cs;
    for (auto& t : tdm_.value->tiles) {
        TilePrefab* tile = t.Get();
        if (!tile || tile->isGroupTile) continue;
        const Vec2 at = tile->position().xy();
        const float fromMe = Vec2::Distance(at, me);
        const float fromIt = Vec2::Distance(at, danger);
        if (fromMe < 6 || std::fabs(at.x - me.x) > kGridReach || std::fabs(at.y - me.y) > kGridReach) continue;
        if (fromIt < best + 4) continue;
        const bool fresh = !visited_.value.count(CellKey(at));
        cs.push_back({at, fromIt - 0.5f * fromMe + (fresh ? 4.0f : 0.0f)});
    }
    std::sort(cs.begin(), cs.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    // A safe way if there is one, else the one that keeps the most room, else straight away from it.
    std::optional<Plan> roomiest;
    float room = -1e9f;
    for (size_t i = 0; i < cs.size() && i < 8; ++i) {
        std::vector<Vec2> w = PathTo(cs[i].at);
        if (w.empty()) continue;
        const float c = Clearance(w);
        if (c >= 0) return Plan{"flee", cs[i].at, std::move(w)};
        if (c > room) {
            room = c;
            roomiest = Plan{"flee", cs[i].at, std::move(w)};
        }
    }
    if (roomiest) return roomiest;
    const Vec2 away = me + (me - danger).Normalized() * 6.0f;
    return Plan{"flee", away, {away}};
}

bool AutoplayBot::Passable(long long a, long long b, Vec2 pa, Vec2 pb) {
    const long long key = a < b ? a * 1000003LL + b : b * 1000003LL + a;
    auto& cache = passable_.value;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    LayerMask m;
    for (const char* n : {"Walls", "Corners"})
        if (int l = Layers::NameToLayer(n); l >= 0) m.bits |= 1u << l;
    QueriesHitTriggersScope scope(false);
    const bool open = !Physics2D::Linecast(pa, pb, m);
    cache[key] = open;
    return open;
}

std::vector<Vec2> AutoplayBot::TileRoute(Vec2 goal) {
    // The maze as a graph of tile centres on the tile lattice; two neighbours connect when nothing solid lies on
    // the line between their centres.
    std::unordered_map<long long, Vec2> cells;
    for (auto& t : tdm_.value->tiles)
        if (TilePrefab* tile = t.Get()) {
            const Vec2 at = tile->position().xy();
            const Vec2 snapped{std::round(at.x / kCell) * kCell, std::round(at.y / kCell) * kCell};
            if (Vec2::Distance(at, snapped) < 0.1f) cells.emplace(CellKey(at), snapped);
        }
    const Vec2 me = Player()->position().xy();
    const long long start = CellKey(me), target = CellKey(goal);
    if (!cells.count(start) || !cells.count(target)) return {};
    auto h = [&](long long k) {
        const Vec2 p = cells[k];
        return (std::fabs(p.x - goal.x) + std::fabs(p.y - goal.y)) / kCell;
    };
    using Item = std::pair<float, long long>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    std::unordered_map<long long, float> cost{{start, 0}};
    std::unordered_map<long long, long long> from;
    open.push({h(start), start});
    int expanded = 0;
    while (!open.empty() && expanded < 4000) {
        const auto [f, k] = open.top();
        open.pop();
        if (k == target) break;
        ++expanded;
        const Vec2 p = cells[k];
        for (Vec2 step : {Vec2{kCell, 0}, Vec2{-kCell, 0}, Vec2{0, kCell}, Vec2{0, -kCell}}) {
            const long long n = CellKey(p + step);
            auto it = cells.find(n);
            if (it == cells.end() || !Passable(k, n, p, it->second)) continue;
            const float c = cost[k] + 1;
            if (auto ci = cost.find(n); ci != cost.end() && ci->second <= c) continue;
            cost[n] = c;
            from[n] = k;
            open.push({c + h(n), n});
        }
    }
    if (!from.count(target) && start != target) return {};
    std::vector<Vec2> route;
    for (long long k = target; k != start; k = from[k]) route.push_back(cells[k]);
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<Vec2> AutoplayBot::WayAlong(Vec2 goal) {
    const Vec2 me = Player()->position().xy();
    if (std::fabs(goal.x - me.x) <= kGridReach && std::fabs(goal.y - me.y) <= kGridReach) {
        std::vector<Vec2> w = PathTo(goal);
        if (!w.empty()) return w;
    }
    // Far off: the farthest tile of the route through the maze that still lies well inside the grid.
    std::vector<Vec2> route = TileRoute(goal);
    for (size_t i = route.size(); i-- > 0;) {
        const Vec2 at = route[i];
        if (std::fabs(at.x - me.x) > kGridReach - 3 || std::fabs(at.y - me.y) > kGridReach - 3) continue;
        std::vector<Vec2> w = PathTo(at);
        if (!w.empty()) return w;
    }
    return {};
}

std::optional<AutoplayBot::Plan> AutoplayBot::DoorPlan() {
    ExitDoor* door = FindObjectOfType<ExitDoor>();
    if (!door || door->isInDoor) return std::nullopt;
    const Vec2 at = door->position().xy();
    std::vector<Vec2> w = WayAlong(at);
    if (w.empty()) {
        // No way through the maze as it stands: explore towards the door instead, so it grows there.
        heading_.value = (at - Player()->position().xy()).Normalized();
        headingSet_.value = true;
        headingAge_.value = 0;
        return std::nullopt;
    }
    return Plan{"door", at, std::move(w)};
}

std::optional<AutoplayBot::Plan> AutoplayBot::ItemPlan() {
    const Vec2 me = Player()->position().xy();
    ItemAlmondWater* nearest = nullptr;
    float best = kItemSight;
    // One boost at a time: a second one would compound on the first.
    if (PlayerMovement* pm = player_.value.Get(); pm->CurrentSpeed() > pm->StartSpeed() * 1.01f) return std::nullopt;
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

void AutoplayBot::TurnHeading() {
    heading_.value = PerpendicularTurn(heading_.value, Random::Value() < 0.5f);
    headingAge_.value = 0;
}

std::optional<AutoplayBot::Plan> AutoplayBot::ExplorePlan() {
    const Vec2 me = Player()->position().xy();
    TileDataManager* tdm = tdm_.value.Get();
    // Keep to the goal chosen until it is reached or turns out unreachable, so two goals never take turns.
    if (goalName_.value == "explore" && !unreachable_.value.count(CellKey(goalTarget_.value)) &&
        Vec2::Distance(goalTarget_.value, me) > kWaypointReached * 2) {
        std::vector<Vec2> w = PathTo(goalTarget_.value);
        if (!w.empty() && Safe(w)) return Plan{"explore", goalTarget_.value, std::move(w)};
        if (w.empty()) unreachable_.value.insert(CellKey(goalTarget_.value));
    }
    if (!headingSet_.value || headingAge_.value > 20) {
        // Towards the nearest open connection point: the edge of the maze that lies closest.
        Vec2 best{1, 0};
        float bestD = 1e9f;
        for (auto& cp : tdm->connectionPoints)
            if (SceneObject* o = cp.Get()) {
                const float d = Vec2::Distance(o->position().xy(), me);
                if (d > 4 && d < bestD) {
                    bestD = d;
                    best = o->position().xy() - me;
                }
            }
        if (bestD == 1e9f) best = math::Rotate({1, 0}, Random::Range(0.0f, 360.0f));
        heading_.value = best.Normalized();
        headingSet_.value = true;
        headingAge_.value = 0;
    }
    struct Candidate {
        Vec2 at;
        float score;
    };
    for (int round = 0; round < 3; ++round) {
        std::vector<Candidate> cs;
        for (auto& t : tdm->tiles) {
            TilePrefab* tile = t.Get();
            if (!tile || tile->isGroupTile) continue;
            const Vec2 at = tile->position().xy();
            const Vec2 d = at - me;
            const float dist = d.Magnitude();
            if (dist < 6 || std::fabs(d.x) > kGridReach || std::fabs(d.y) > kGridReach) continue;
            const long long key = CellKey(at);
            if (unreachable_.value.count(key)) continue;
            const bool fresh = !visited_.value.count(key);
            if (!fresh && round == 0) continue;
            const float along = Vec2::Dot(d, heading_.value);
            if (along < 0 && round < 2) continue;
            cs.push_back({at, along + 0.3f * dist + (fresh ? 6.0f : 0.0f) + Random::Range(0.0f, 2.0f)});
        }
        std::sort(cs.begin(), cs.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        for (size_t i = 0; i < cs.size() && i < 4; ++i) {
            std::vector<Vec2> w = PathTo(cs[i].at);
            if (w.empty()) {
                unreachable_.value.insert(CellKey(cs[i].at));
                continue;
            }
            if (Safe(w)) return Plan{"explore", cs[i].at, std::move(w)};
        }
        TurnHeading();
    }
    return std::nullopt;
}

std::optional<AutoplayBot::Plan> AutoplayBot::Replan() {
    using PlanFn = std::optional<Plan> (AutoplayBot::*)();
    struct BuiltIn {
        int priority;
        PlanFn fn;
    } builtIns[] = {{kFleePriority, &AutoplayBot::FleePlan},
                    {kDoorPriority, &AutoplayBot::DoorPlan},
                    {kItemPriority, &AutoplayBot::ItemPlan},
                    {kExplorePriority, &AutoplayBot::ExplorePlan}};
    const std::vector<Goal>& hooks = Goals();
    size_t h = 0;
    for (const BuiltIn& b : builtIns) {
        for (; h < hooks.size() && hooks[h].priority > b.priority; ++h)
            if (std::optional<Vec2> t = hooks[h].target(*this)) {
                std::vector<Vec2> w = PathTo(*t);
                if (!w.empty()) return Plan{hooks[h].name, *t, std::move(w)};
            }
        if (std::optional<Plan> p = (this->*b.fn)()) return p;
    }
    for (; h < hooks.size(); ++h)
        if (std::optional<Vec2> t = hooks[h].target(*this)) {
            std::vector<Vec2> w = PathTo(*t);
            if (!w.empty()) return Plan{hooks[h].name, *t, std::move(w)};
        }
    return std::nullopt;
}

std::vector<Vec2> AutoplayBot::RemainingPath() const {
    const auto& w = waypoints_.value;
    return std::vector<Vec2>(w.begin() + std::ptrdiff_t(std::min(next_.value, w.size())), w.end());
}

void AutoplayBot::Steer() {
    OnScreenJoystick* js = joystick_.value.Get();
    const Vec2 me = Player()->position().xy();
    auto& w = waypoints_.value;
    size_t& i = next_.value;
    while (i < w.size() && Vec2::Distance(w[i], me) < kWaypointReached) ++i;
    // Cut corners that are in plain view: the next waypoint but one, when the way to it is clear.
    if (i + 1 < w.size() && ClearLine(me, w[i + 1]) && Vec2::Distance(w[i], me) < 2.5f) ++i;
    if (i >= w.size()) {
        // At the end of the way: the goal itself if it is in reach (the door's trigger, an item).
        const Vec2 g = goalTarget_.value;
        if (!goalName_.value.empty() && Vec2::Distance(g, me) < 3 && ClearLine(me, g))
            js->SetBotInput((g - me).Normalized());
        else
            js->SetBotInput({0, 0});
        if (!w.empty()) replanIn_.value = 0;  // arrived: choose the next goal now
        w.clear();
        return;
    }
    js->SetBotInput((w[i] - me).Normalized());
}

void AutoplayBot::UpdateStuck(float dt) {
    const Vec2 me = Player()->position().xy();
    stuckTime_.value += dt;
    if (Vec2::Distance(me, stuckFrom_.value) > 1.0f) {
        stuckFrom_.value = me;
        stuckTime_.value = 0;
        return;
    }
    if (stuckTime_.value < 2.5f || goalName_.value.empty()) return;
    // Not getting anywhere: give up on this goal and look elsewhere.
    unreachable_.value.insert(CellKey(goalTarget_.value));
    waypoints_.value.clear();
    TurnHeading();
    replanIn_.value = 0;
    stuckTime_.value = 0;
}

void AutoplayBot::Update() {
    if (Time::timeScale == 0) return;
    if (!FindRefs()) return;
    const float dt = Time::deltaTime;
    const Vec2 me = Player()->position().xy();
    if (std::getenv("AUTOPLAY_TRACE")) std::fprintf(stderr, "  f t=%.3f me=(%.2f,%.2f) v=(%.2f,%.2f)\n", Time::time, me.x, me.y, joystick_.value->Horizontal(), joystick_.value->Vertical());
    visited_.value.insert(CellKey(me));
    headingAge_.value += dt;
    unreachableAge_.value += dt;
    passableAge_.value += dt;
    if (passableAge_.value > 10) {
        passable_.value.clear();  // walls open and close as the maze grows
        passableAge_.value = 0;
    }
    if (unreachableAge_.value > 30) {
        unreachable_.value.clear();
        unreachableAge_.value = 0;
    }
    replanIn_.value -= dt;
    sinceReplan_.value += dt;
    // A monster in sight while the way ahead leads to it: think again at once.
    if (sinceReplan_.value > 0.15f && goalName_.value != "flee" && Threat(nullptr) && !Safe(RemainingPath()))
        replanIn_.value = 0;
    if (replanIn_.value <= 0) {
        sinceReplan_.value = 0;
        std::optional<Plan> p = Replan();
        if (p) {
            goalName_.value = p->name;
            goalTarget_.value = p->target;
            waypoints_.value = std::move(p->waypoints);
            next_.value = 0;
        } else {
            goalName_.value.clear();
            waypoints_.value.clear();
        }
        const std::string& g = goalName_.value;
        if (std::getenv("AUTOPLAY_DEBUG")) {
            float md = 1e9f;
            for (MonsterMovement* m : FindObjectsOfType<MonsterMovement>()) md = std::min(md, Vec2::Distance(m->position().xy(), me));
            std::fprintf(stderr, "t=%.2f me=(%.1f,%.1f) goal=%s (%.1f,%.1f) wps=%zu monster=%.1f tiles=%zu\n", Time::time,
                         me.x, me.y, g.c_str(), goalTarget_.value.x, goalTarget_.value.y, waypoints_.value.size(), md,
                         tdm_.value->tiles.size());
        }
        replanIn_.value = g == "flee" ? 0.3f : g == "door" ? 0.25f : g == "item" || g.empty() ? 0.5f : 1.5f;
    }
    Steer();
    UpdateStuck(dt);
}

void AttachAutoplay(World& world) {
    Scene* s = world.Scenes().GetActiveScene();
    if (!s) return;
    SceneObject* o = world.CreateObject("Autoplay", nullptr, s);
    o->AddComponent<AutoplayBot>();
}

}  // namespace game
