#include "game/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "flow/ExitDoor.h"
#include "game/AutoplayGoals.h"
#include "items/ItemAlmondWater.h"
#include "maze/QueriesHitTriggersScope.h"
#include "maze/TileDataManager.h"
#include "monsters/DeathManager.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/pathfinding/GridGraph.h"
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
bool omniscientBots = false;

constexpr float kWaypointReached = 0.6f;
constexpr float kGridReach = 21;  // goals this near (each way) lie well inside the level's path-finding grid
constexpr float kRoamReach = 56;  // maze distance within which roaming picks its next cell
constexpr float kDangerRange = 32;  // monsters this near count when choosing where to go
constexpr float kCloseDanger = 14;  // this near they weigh most
constexpr float kItemSight = 14;
constexpr float kSafetyRadius = 6;      // a way may not pass a monster closer than this...
constexpr float kSafetyLookAhead = 16;  // ...along its first this many units...
constexpr float kSafetyGive = 0.5f;     // ...nor come more than this much nearer one already closer
constexpr float kMinLead = 4;           // units the player must reach a cell before any monster...
constexpr float kLeadCap = 24;          // ...and the lead beyond which more does not count
constexpr int kOpenDepth = 6;           // steps looked beyond a goal for a way on...
constexpr int kOpenEnough = 10;         // ...and the cells there that make it more than a dead-end pocket
constexpr float kKeepMargin = 6;        // the goal chosen before stays unless another scores this much more
constexpr float kFleeKeepMargin = 30;   // ...and while fleeing, when turning back and forth is deadlier still
constexpr float kAwayWeight = 0.8f;  // per unit that a tile lies away from the monsters near, while fleeing
constexpr float kHeardWeight = 30;   // how much a tile toward a monster heard loud but not seen loses
constexpr float kMomentum = 10;     // a tile straight on, over one behind, when exploring without knowing all
constexpr float kArrowReach = 40;   // how far along the arrow's direction it aims when its point is off
                                    // screen: far enough that a dead end seen on the way counts
constexpr double kArrowCommit = 2;  // seconds a way toward the arrow's aim is kept
constexpr float kLoud =
    0.4f;  // a monster heard this loud is near (for a loop at 0.8 placed at 6, 12 units)...
constexpr float kHeardGuess = 8;        // ...and taken to stand this far off
constexpr float kFleeReach = 24;        // how far away from the monsters a flight aims
constexpr double kFleeCommit = 1.5;     // seconds a way of flight is kept while it stays clear
constexpr float kFrontierBonus = 20;    // a tile on the edge of what the bot knows, when exploring...
constexpr float kNearWeight = 0.25f;    // ...less this per unit of the walk there...
constexpr float kHeadingWeight = 0.2f;  // ...and more this per unit along its heading...
constexpr float kHomeWeight = 1.0f;     // ...and less this per unit from where the level began
constexpr int kObserveEvery = 4;        // frames between looks at the tiles and sides in sight

bool InGrid(Vec2 p, Vec2 me, float margin = 0) {
    return std::fabs(p.x - me.x) <= kGridReach - margin && std::fabs(p.y - me.y) <= kGridReach - margin;
}

}  // namespace

void AutoplayBot::AddGoal(Goal goal) {
    Goals().push_back(std::move(goal));
    std::stable_sort(Goals().begin(), Goals().end(),
                     [](const Goal& a, const Goal& b) { return a.priority > b.priority; });
}
void AutoplayBot::ClearGoals() {
    Goals().clear();
}

SceneObject* AutoplayBot::Player() const {
    PlayerMovement* p = player_.Get();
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
    const char* level = std::getenv("GAME_AUTOPLAY_DEBUG");
    if (!level) return;
    const Vec2 me = Player()->position().xy();
    float nearest = -1;
    for (Vec2 m : MonsterPositions())
        if (nearest < 0 || Vec2::Distance(m, me) < nearest) nearest = Vec2::Distance(m, me);
    Scene* scene = World::Current()->Scenes().GetActiveScene();
    std::fprintf(stderr,
                 "autoplay %s %s t=%.2f at (%.1f, %.1f) goal %s (%.1f, %.1f) monster %.1f tiles %zu\n",
                 scene ? scene->name.c_str() : "", what, Time().time, me.x, me.y, plan_.name.c_str(),
                 plan_.target.x, plan_.target.y, nearest, tdm_ ? tdm_->tiles.size() : size_t(0));
    if (std::string(level) != "2") return;
    // What it knows of the monsters, where they really are, its way, and the maze it knows around it.
    for (const auto& m : senses_.Monsters())
        std::fprintf(stderr, "    knows %llx at (%.1f, %.1f) seen %.2f s ago, heard %d from (%.2f, %.2f)\n",
                     static_cast<unsigned long long>(m.id), m.at.x, m.at.y, m.age, int(m.heard), m.heardDir.x,
                     m.heardDir.y);
    for (MonsterMovement* m : ActiveMonsters())
        std::fprintf(stderr, "    monster at (%.1f, %.1f), %.1f away\n", m->position().x, m->position().y,
                     Vec2::Distance(m->position().xy(), me));
    std::fprintf(stderr, "    way");
    for (Vec2 w : plan_.waypoints) std::fprintf(stderr, " (%.1f, %.1f)", w.x, w.y);
    std::fprintf(stderr, "\n");
    for (const std::string& line : maze_.Sketch(me, 5)) std::fprintf(stderr, "    |%s\n", line.c_str());
}

bool AutoplayBot::FindRefs() {
    if (!player_) player_ = FindObjectOfType<PlayerMovement>();
    if (!joystick_) joystick_ = FindObjectOfType<OnScreenJoystick>(true);
    if (!tdm_) tdm_ = FindObjectOfType<TileDataManager>();
    if (!finder_) finder_ = FindObjectOfType<PathFinder>();
    PlayerMovement* pm = player_.Get();
    OnScreenJoystick* js = joystick_.Get();
    if (!pm || !js || !tdm_) return false;
    // A level started with --scene loads its companion scene (with the joystick) only after the player's
    // Start looked for it.
    if (!pm->joystick) pm->joystick = js;
    return true;
}

std::vector<Vec2> AutoplayBot::MonsterPositions() const {
    return senses_.MonsterPositions(Player()->position().xy(), kDangerRange);
}

float AutoplayBot::Clearance(const std::vector<Vec2>& w) const {
    const Vec2 me = Player()->position().xy();
    float worst = 1e9f;
    // A monster heard loud but not seen counts as standing somewhere that way.
    std::vector<Vec2> monsters = MonsterPositions();
    for (const auto& h : senses_.HeardOnly())
        if (h.loudness >= kLoud) monsters.push_back(me + h.dir * kHeardGuess);
    for (Vec2 m : monsters) {
        const float d0 = Vec2::Distance(me, m);
        if (d0 > kSafetyLookAhead + kSafetyRadius) continue;
        // The first stretch may not come nearer the monster than the player is now, nor within a few units.
        const float limit = std::min(kSafetyRadius, d0 - kSafetyGive);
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

PathFinder* AutoplayBot::PreparedGrid(Ground ground) {
    PathFinder* f = finder_.Get();
    SceneObject* p = Player();
    if (!f || !p) return nullptr;
    GridGraph& g = f->graph();
    const Vec2 from = p->position().xy();
    // One rescan serves every way asked for in this frame: nothing else moves the grid in between.
    const Vec2 centre{math::RoundHalfToEven(from.x), math::RoundHalfToEven(from.y)};
    GridState& st = grid_;
    if (st.frame != Time().frameCount || !(st.at == centre)) {
        f->gridCenter = centre;
        f->Rescan();
        st.frame = Time().frameCount;
        st.at = centre;
        st.ground = Ground::AsScanned;
        if (!senses_.Omniscient()) {
            st.scanned = g.Cells();
            st.seen.resize(st.scanned.size());
            for (int i = 0; i < g.NodeCount(); ++i)
                st.seen[size_t(i)] = senses_.Seen(g.NodePosition(g.Coord(i)));
        }
    }
    if (senses_.Omniscient() || st.ground == ground) return f;
    // Playing fair, ground never lit is either closed (ways it knows) or open (ways it guesses: walls show
    // only where it has looked).
    for (int i = 0; i < g.NodeCount(); ++i) {
        const bool seen = st.seen[size_t(i)] != 0;
        g.SetWalkable(g.Coord(i), seen ? st.scanned[size_t(i)] != 0 : ground == Ground::UnseenOpen);
    }
    st.ground = ground;
    return f;
}

std::vector<Vec2> AutoplayBot::PathTo(Vec2 target, Ground ground) {
    PathFinder* f = PreparedGrid(ground);
    if (!f) return {};
    const Vec2 from = Player()->position().xy();
    PathResult r = f->FindPath(from, target);
    if (r.hasError || r.waypoints.empty()) return {};
    // Beside a wall the start snaps to the nearest open node, which may lie behind it: no way from here.
    if (!senses_.Omniscient() && !ClearLine(from, r.waypoints.front())) return {};
    return r.waypoints;
}

std::vector<Vec2> AutoplayBot::WayThrough(Key cell, const std::unordered_map<Key, Key>& parent) {
    const Vec2 me = Player()->position().xy();
    const Key start = AutoplayMaze::KeyOf(me);
    // From the cell back towards the player, the first centre the grid covers with room to spare.
    for (Key k = cell;;) {
        if (k == start) return {};
        const Vec2 at = maze_.Centre(k);
        if (InGrid(at, me, 3)) return PathTo(at);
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
    std::vector<Vec2> route = maze_.Route(AutoplayMaze::KeyOf(me), AutoplayMaze::KeyOf(goal));
    for (size_t i = route.size(); i-- > 0;) {
        if (!InGrid(route[i], me, 3)) continue;
        std::vector<Vec2> w = PathTo(route[i]);
        if (!w.empty()) return w;
    }
    return {};
}

void AutoplayBot::AimHeading() {
    headingAge_ = 0;
    if (!senses_.Omniscient()) {
        // A way of its own, kept for a while: the maze grows wherever the player goes.
        heading_ = math::Rotate({1, 0}, Random::Range(0.0f, 360.0f));
        return;
    }
    // Towards the nearest open connection point: the edge of the maze that lies closest, where it grows.
    const Vec2 me = Player()->position().xy();
    Vec2 best;
    float bestD = 1e9f;
    for (auto& cp : tdm_->connectionPoints)
        if (SceneObject* o = cp.Get()) {
            const float d = Vec2::Distance(o->position().xy(), me);
            if (d > 4 && d < bestD) {
                bestD = d;
                best = o->position().xy() - me;
            }
        }
    heading_ = bestD < 1e9f ? best.Normalized() : math::Rotate({1, 0}, Random::Range(0.0f, 360.0f));
}

std::optional<AutoplayBot::Plan> AutoplayBot::ItemPlan() {
    // One boost at a time: a second one would compound on the first.
    PlayerMovement* pm = player_.Get();
    if (pm->CurrentSpeed() > pm->StartSpeed() * 1.01f) return std::nullopt;
    const Vec2 me = Player()->position().xy();
    for (Vec2 m : MonsterPositions())
        if (Vec2::Distance(m, me) < kCloseDanger) return std::nullopt;
    ItemAlmondWater* nearest = nullptr;
    float best = kItemSight;
    const AutoplaySenses& senses = senses_;
    for (ItemAlmondWater* item : FindObjectsOfType<ItemAlmondWater>()) {
        if (item->itemUsed || !senses.Noticed(item->gameObject())) continue;
        const Vec2 at = item->position().xy();
        const float d = Vec2::Distance(at, me);
        // Playing fair it remembers the items it has seen; the omniscient bot takes the ones in plain view.
        if (d < best && (!senses.Omniscient() || ClearLine(me, at))) {
            best = d;
            nearest = item;
        }
    }
    if (!nearest) return std::nullopt;
    std::vector<Vec2> w = PathTo(nearest->position().xy());
    if (w.empty() || !Safe(w)) return std::nullopt;
    return Plan{"item", nearest->position().xy(), std::move(w)};
}

std::optional<AutoplayBot::Plan> AutoplayBot::KeptWay(const char* name, double commit) const {
    const Plan& before = plan_;
    const Vec2 me = Player()->position().xy();
    if (before.name != name || Time().time - before.since >= commit || next_ >= before.waypoints.size() ||
        !ClearLine(me, before.waypoints[next_]))
        return std::nullopt;
    Plan kept = before;
    kept.waypoints.erase(kept.waypoints.begin(), kept.waypoints.begin() + long(next_));
    if (!Safe(kept.waypoints)) return std::nullopt;
    return kept;
}

std::optional<AutoplayBot::Plan> AutoplayBot::ArrowPlan(const AutoplaySenses::Arrow& arrow) {
    // Where the arrow leads: the point it stands on, else a screen's half-width along its direction; the way
    // there over the ground it knows and through what it has not seen yet, looked at again as it shows.
    const Vec2 me = Player()->position().xy();
    // A way guessed through the unknown is kept a while, since the guess changes with every step and
    // following each new one goes nowhere.
    if (std::optional<Plan> kept = KeptWay("arrow", kArrowCommit)) return kept;
    const Vec2 aim = arrow.point ? *arrow.point : me + arrow.dir * kArrowReach;
    std::vector<Vec2> w = PathTo(aim, Ground::UnseenOpen);
    if (w.empty() || !Safe(w)) return std::nullopt;
    return Plan{"arrow", aim, std::move(w), Time().time};
}

std::optional<AutoplayBot::Plan> AutoplayBot::FleePlan(Vec2 away) {
    const Vec2 me = Player()->position().xy();
    // The way chosen before is kept while it stays clear: turning back and forth is what kills.
    if (std::optional<Plan> kept = KeptWay("flee", kFleeCommit)) return kept;
    // Straight away first, then ever wider turns; a way that passes the monster does not count.
    std::optional<Plan> roomiest;
    float room = -1e9f;
    for (float turn : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
        const Vec2 to = me + math::Rotate(away, turn) * kFleeReach;
        std::vector<Vec2> w = PathTo(to, Ground::UnseenOpen);
        if (w.empty()) continue;
        const float c = Clearance(w);
        if (c >= 0) return Plan{"flee", to, std::move(w), Time().time};
        if (c > room) {
            room = c;
            roomiest = Plan{"flee", to, std::move(w), Time().time};
        }
    }
    return roomiest;
}

std::optional<AutoplayBot::Plan> AutoplayBot::RoamPlan() {
    const Vec2 me = Player()->position().xy();
    AutoplayMaze& maze = maze_;
    std::unordered_map<Key, Key> parent;
    const auto mine = maze.DistancesFrom(me, kRoamReach, &parent);

    // Monsters about, and how soon each reaches every cell through the maze.
    // Playing fair, a monster may come along sides not yet seen, and one heard is only a direction.
    const AutoplaySenses& senses = senses_;
    std::vector<std::unordered_map<Key, float>> theirs;
    bool close = false;
    for (Vec2 m : MonsterPositions()) {
        const float d = Vec2::Distance(m, me);
        if (d > kDangerRange) continue;
        close = close || d < kCloseDanger;
        theirs.push_back(maze.DistancesFrom(m, 2 * kRoamReach, nullptr, !senses.Omniscient()));
    }
    // One only heard makes the bot wary (ways toward it lose, and count as passing it), not flee.
    const std::vector<AutoplaySenses::Heard> heard = senses.HeardOnly();
    // Away from the monsters near: those seen, and those heard.
    Vec2 away;
    for (Vec2 m : MonsterPositions())
        if (Vec2::Distance(m, me) < kCloseDanger) away += (me - m).Normalized();
    for (const auto& h : heard) away -= h.dir * std::min(1.0f, h.loudness / kLoud);
    if (away.Magnitude() > 1e-3f) away = away.Normalized();

    // The exit door: how far each cell lies from it through the maze (re-measured now and then).
    ExitDoor* door = FindObjectOfType<ExitDoor>();
    if (door && (door->isInDoor || !senses.Noticed(door->gameObject()))) door = nullptr;
    const Vec2 doorAt = door ? door->position().xy() : Vec2{};
    const Key doorCell = AutoplayMaze::KeyOf(doorAt);
    if (door && (doorDistanceAge_ <= 0 || doorDistance_.empty())) {
        doorDistance_ = maze.DistancesFrom(doorAt, 1200);
        doorDistanceAge_ = 2;
    }
    const auto& toDoor = doorDistance_;
    float doorFromMe = 1e9f;
    if (door)
        for (const auto& [cell, d] : mine)
            if (auto it = toDoor.find(cell); it != toDoor.end())
                doorFromMe = std::min(doorFromMe, it->second + d);
    const bool doorKnown = door && doorFromMe < 1e9f;
    if (door && !doorKnown) {
        heading_ = (doorAt - me).Normalized();  // no way there yet: towards it, so the maze grows there
        headingAge_ = 0;
    } else if (!door && senses.ArrowShown()) {
        heading_ = senses.ArrowShown()->dir;  // the door not yet seen: where the arrow leads
        headingAge_ = 0;
    } else if (!door && (headingAge_ > 20 || heading_ == Vec2{})) {
        AimHeading();
    }

    // A monster near: into the lift when the way there is clear, else away from it, into the unknown if need
    // be (a fair bot knows too little of the maze to pick its tiles).
    if (close && !senses.Omniscient()) {
        if (door && InGrid(doorAt, me)) {
            std::vector<Vec2> w = PathTo(doorAt);
            if (!w.empty() && Safe(w)) return Plan{"door", doorAt, std::move(w), Time().time};
        }
        if (away.Magnitude() > 0.5f)
            if (std::optional<Plan> p = FleePlan(away)) return p;
    }

    // The door not yet seen and nothing near: walk where the arrow leads, over ground in sight.
    if (!door && !close && senses.ArrowShown())
        if (std::optional<Plan> p = ArrowPlan(*senses.ArrowShown())) return p;

    struct Candidate {
        Key cell;
        float score;
    };
    std::vector<Candidate> cs;
    const Key kept = AutoplayMaze::KeyOf(plan_.target);
    const bool keeping = !plan_.name.empty();
    // By cell, not in the map's own order: that differs between standard libraries, and each candidate
    // draws a random tie-break.
    std::vector<std::pair<Key, float>> byCell(mine.begin(), mine.end());
    std::sort(byCell.begin(), byCell.end());
    for (const auto& [cell, walk] : byCell) {
        // The door's own cell always counts, however near and however often the way in failed; the cell
        // chosen before counts until it is reached, since what lies beyond it shows only from there.
        const bool isDoor = door && cell == doorCell;
        const bool isKept = keeping && cell == kept && walk >= 1.5f;
        if (!isDoor && !isKept && (walk < 6 || unreachable_.count(cell))) continue;
        const Vec2 centre = maze.Centre(cell);
        float score = 0;
        if (doorKnown) {
            auto it = toDoor.find(cell);
            if (it == toDoor.end()) continue;
            score += 1.5f * (doorFromMe - it->second);
            if (isDoor) score += 100;
        } else {
            score += visited_.count(cell) ? 0.0f : 12.0f;
            if (senses.Omniscient()) {
                score += Vec2::Dot(centre - me, heading_);
            } else {
                // Playing fair: the nearest edge of what it knows, going on rather than back, its heading
                // breaking ties; so it searches the ground around before it wanders off.
                score += kHeadingWeight * Vec2::Dot(centre - me, heading_) - kNearWeight * walk -
                         kHomeWeight * Vec2::Distance(centre, home_);
                if (maze.Frontier(cell) || maze.Unlooked(cell, senses)) score += kFrontierBonus;
                score += kMomentum * Vec2::Dot((centre - me).Normalized(), moving_);
            }
        }
        for (const auto& h : heard)
            score -= kHeardWeight * std::min(1.0f, h.loudness / kLoud) *
                     std::max(0.0f, Vec2::Dot((centre - me).Normalized(), h.dir));
        if (close) score += kAwayWeight * Vec2::Dot(centre - me, away);
        auto up = parent.find(cell);
        if (!isDoor && maze.Openness(cell, up != parent.end() ? up->second : cell, kOpenDepth) < kOpenEnough)
            score -= 40;  // a dead-end branch: nothing to find there, and a trap when a monster comes
        float lead = 1e9f;
        for (const auto& t : theirs) {
            auto it = t.find(cell);
            lead = std::min(lead, (it != t.end() ? it->second : 3 * kRoamReach) - walk);
        }
        if (lead < 1e9f)
            score += lead < kMinLead ? lead * 2 - 60 : std::min(lead, kLeadCap) * (close ? 1.0f : 0.3f);
        cs.push_back({cell, score + Random::Range(0.0f, 1.0f)});
    }
    std::sort(cs.begin(), cs.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    const char* name = !theirs.empty() && close ? "flee" : doorKnown ? "door" : "explore";

    // Straight into the lift once it is on the grid and chosen; straight to the centre of the player's own
    // cell.
    auto wayTo = [&](Key cell) {
        if (door && cell == doorCell && InGrid(doorAt, me)) return PathTo(doorAt);
        if (cell == AutoplayMaze::KeyOf(me)) return PathTo(maze.Centre(cell));
        return WayThrough(cell, parent);
    };
    // Keep to the cell chosen before unless another is clearly better: dithering between two is fatal.
    if (keeping && !cs.empty())
        for (const Candidate& c : cs)
            if (c.cell == kept) {
                if (c.score > cs[0].score - (close ? kFleeKeepMargin : kKeepMargin)) {
                    std::vector<Vec2> w = wayTo(kept);
                    if (!w.empty() && Clearance(w) >= 0)
                        return Plan{name, kept == doorCell && door ? doorAt : maze.Centre(kept),
                                    std::move(w)};
                }
                break;
            }
    // The best cell whose way keeps clear of the monsters, else the one whose way keeps the most room.
    std::optional<Plan> roomiest;
    float room = -1e9f;
    for (size_t i = 0; i < cs.size() && i < 8; ++i) {
        std::vector<Vec2> w = wayTo(cs[i].cell);
        if (w.empty()) {
            unreachable_.insert(cs[i].cell);
            continue;
        }
        const Vec2 target = door && cs[i].cell == doorCell ? doorAt : maze.Centre(cs[i].cell);
        const float c = Clearance(w);
        if (c >= 0) return Plan{name, target, std::move(w)};
        if (c > room) {
            room = c;
            roomiest = Plan{name, target, std::move(w)};
        }
    }
    if (roomiest) return roomiest;
    // Nowhere known to go (the maze around is not yet a graph, e.g. at the very start): the door's or the
    // heading's way on the grid, else straight away from the nearest monster.
    if (door) {
        std::vector<Vec2> w = WayAlong(doorAt);
        if (!w.empty()) return Plan{"door", doorAt, std::move(w)};
    }
    std::vector<Vec2> monsters = MonsterPositions();
    if (!monsters.empty()) {
        auto nearest = std::min_element(monsters.begin(), monsters.end(), [&](Vec2 a, Vec2 b) {
            return Vec2::Distance(a, me) < Vec2::Distance(b, me);
        });
        if (Vec2::Distance(*nearest, me) < kCloseDanger) {
            const Vec2 away = me + (me - *nearest).Normalized() * 6.0f;
            return Plan{"flee", away, {away}};
        }
    }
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
    const std::vector<Goal>& hooks = Goals();
    size_t h = 0;
    for (; h < hooks.size() && hooks[h].priority > kItemPriority; ++h)
        if (std::optional<Plan> p = HookPlan(hooks[h])) return p;
    if (std::optional<Plan> p = ItemPlan()) return p;
    for (; h < hooks.size() && hooks[h].priority > kRoamPriority; ++h)
        if (std::optional<Plan> p = HookPlan(hooks[h])) return p;
    if (std::optional<Plan> p = RoamPlan()) return p;
    for (; h < hooks.size(); ++h)
        if (std::optional<Plan> p = HookPlan(hooks[h])) return p;
    return std::nullopt;
}

void AutoplayBot::Steer() {
    OnScreenJoystick* js = joystick_.Get();
    const Vec2 me = Player()->position().xy();
    if (nudgeTime_ > 0) {
        js->SetBotInput(nudge_);
        return;
    }
    Plan& p = plan_;
    auto& w = p.waypoints;
    size_t& i = next_;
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
    if (!w.empty()) replanIn_ = 0;  // arrived: choose the next goal now
}

void AutoplayBot::UpdateStuck(float dt) {
    const Vec2 me = Player()->position().xy();
    if (nudgeTime_ > 0) {
        nudgeTime_ -= dt;
        if (nudgeTime_ <= 0) replanIn_ = 0;
        return;
    }
    stuckTime_ += dt;
    if (Vec2::Distance(me, stuckFrom_) > 1.0f) {
        stuckFrom_ = me;
        stuckTime_ = 0;
        return;
    }
    if (stuckTime_ < 2.0f || plan_.name.empty()) return;
    // Not getting anywhere: give up on this goal, step aside for a moment and think again.
    unreachable_.insert(AutoplayMaze::KeyOf(plan_.target));
    plan_ = Plan{};
    nudge_ = math::Rotate({1, 0}, Random::Range(0.0f, 360.0f));
    nudgeTime_ = 0.6f;
    stuckTime_ = 0;
    Debug("stuck");
}

void AutoplayBot::Awake() {
    started_ = false;
    senses_ = AutoplaySenses(omniscientBots);
}

void AutoplayBot::Update() {
    if (Time().timeScale == 0) return;
    if (!FindRefs()) return;
    const float dt = Time().deltaTime;
    const Vec2 me = Player()->position().xy();
    if (!started_) {
        started_ = true;
        home_ = me;
    }
    AutoplaySenses& senses = senses_;
    senses.Update(me);
    if (senses.TakeNewSighting()) replanIn_ = std::min(replanIn_, 0.0f);  // react to it now
    if (DeathManager::Run().jumpscareIsPlaying && !reportedDeath_) {
        reportedDeath_ = true;
        Debug("died");
    }
    // New tiles are taken in every frame; those and the sides in sight are looked at every few.
    maze_.Update(*tdm_, senses);
    if (!senses.Omniscient() && --observeIn_ <= 0) {
        maze_.Observe(senses, me);
        observeIn_ = kObserveEvery;
    }
    visited_.insert(AutoplayMaze::KeyOf(me));
    // Which way the player has been going, over about a second.
    if (dt > 0) {
        const Vec2 v = (me - lastAt_) / dt;
        if (v.Magnitude() < 20) moving_ = moving_ + (v - moving_) * std::min(1.0f, dt);
        lastAt_ = me;
    }
    moving_ = moving_.Magnitude() > 1 ? moving_.Normalized() : moving_;
    headingAge_ += dt;
    doorDistanceAge_ -= dt;
    forgetIn_ -= dt;
    if (forgetIn_ <= 0) {
        // Walls open and close as the maze grows: look again now and then.
        maze_.ForgetWalls();
        unreachable_.clear();
        forgetIn_ = 15;
    }
    replanIn_ -= dt;
    if (replanIn_ <= 0 && nudgeTime_ <= 0) {
        const std::string before = plan_.name;
        std::optional<Plan> p = Replan();
        plan_ = p ? std::move(*p) : Plan{};
        next_ = 0;
        const std::string& g = plan_.name;
        replanIn_ = g == "flee"      ? 0.4f
                    : g == "door"    ? 0.5f
                    : g == "explore" ? 1.0f
                    : g == "arrow"   ? 0.3f
                                     : 0.5f;
        if (g != before) Debug("plan");
    }
    Steer();
    UpdateStuck(dt);
}

void SetAutoplayOmniscient(bool on) {
    omniscientBots = on;
}

void AttachAutoplay(World& world) {
    RegisterAutoplayLevelGoals();
    Scene* s = world.Scenes().GetActiveScene();
    if (!s) return;
    if (!world.FindObjectOfType<TileDataManager>()) return AttachAutoplayWalker(world);
    world.CreateObject("Autoplay", nullptr, s)->AddComponent<AutoplayBot>();
}

}  // namespace game
