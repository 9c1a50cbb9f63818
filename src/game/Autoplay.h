#pragma once
// The bot of --autoplay: a hidden behaviour in the active scene that plays as a player would, steering only
// through the on-screen joystick's bot input. Each re-plan it picks the first goal that applies, by priority:
//   flee (100)   a monster within a few units with a clear line: run to a tile away from it
//   door (50)    the exit door exists: follow a path to it (the path service, re-planned a few times a second)
//   item (30)    an Almond Water in sight: walk over it
//   explore (0)  walk to unvisited tiles along a heading that leads toward the maze's open edge, so it grows
// Goals registered with AddGoal slot in by their priority (later levels: a computer, a code, a gate).
// Paths come from the level's PathFinder: the bot moves the grid to the player and rescans it first, as every
// other caller does.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace eng {
class OnScreenJoystick;
class PathFinder;
class World;
}  // namespace eng

namespace game {

class PlayerMovement;
class TileDataManager;

class AutoplayBot : public eng::Behaviour {
public:
    // A level's own goal: where to walk now, or nothing when it does not apply.
    using GoalFn = std::function<std::optional<eng::Vec2>(AutoplayBot& bot)>;
    struct Goal {
        std::string name;
        int priority = 0;
        GoalFn target;
    };
    // Process-wide: goals offered to every bot, consulted with the built-in ones by priority.
    static void AddGoal(Goal goal);
    static void ClearGoals();

    static constexpr int kFleePriority = 100, kDoorPriority = 50, kItemPriority = 30, kExplorePriority = 0;
    static constexpr float kCell = 8;  // maze tile step: the unit of the visited set

    void Update() override;

    eng::SceneObject* Player() const;
    // Walls, corners and the lift's walls: what blocks a line of sight or a straight run.
    eng::LayerMask BlockingMask() const;
    bool ClearLine(eng::Vec2 a, eng::Vec2 b) const;
    // A path from the player on the level's grid moved to the player; empty when there is none.
    std::vector<eng::Vec2> PathTo(eng::Vec2 target);
    // The name of the goal followed now ("" when idle).
    const std::string& CurrentGoal() const { return goalName_.value; }

private:
    struct Plan {
        std::string name;
        eng::Vec2 target;
        std::vector<eng::Vec2> waypoints;
    };
    bool FindRefs();
    std::vector<eng::Vec2> MonsterPositions() const;
    // The nearest monster that is close, or in sight not far off; its distance in `distance`.
    std::optional<eng::Vec2> Threat(float* distance) const;
    // How far the first stretch of a way from the player keeps from every monster near it, beyond the room it
    // needs (negative: too near); Safe when it is not negative.
    float Clearance(const std::vector<eng::Vec2>& waypoints) const;
    bool Safe(const std::vector<eng::Vec2>& waypoints) const;
    std::vector<eng::Vec2> RemainingPath() const;
    // Tile centres from the player's tile to the goal's through the maze (empty when none is known).
    std::vector<eng::Vec2> TileRoute(eng::Vec2 goal);
    bool Passable(long long a, long long b, eng::Vec2 pa, eng::Vec2 pb);
    // A path toward a goal at any distance: straight on the grid when it lies on it, else along the route.
    std::vector<eng::Vec2> WayAlong(eng::Vec2 goal);
    std::optional<Plan> FleePlan();
    std::optional<Plan> DoorPlan();
    std::optional<Plan> ItemPlan();
    std::optional<Plan> ExplorePlan();
    std::optional<Plan> Replan();
    void Steer();
    void UpdateStuck(float dt);
    static long long CellKey(eng::Vec2 p);
    void TurnHeading();

    eng::NoCopy<eng::Ref<PlayerMovement>> player_;
    eng::NoCopy<eng::Ref<eng::OnScreenJoystick>> joystick_;
    eng::NoCopy<eng::Ref<TileDataManager>> tdm_;
    eng::NoCopy<eng::Ref<eng::PathFinder>> finder_;
    eng::NoCopy<std::vector<eng::Vec2>> waypoints_;
    eng::NoCopy<size_t> next_;
    eng::NoCopy<std::string> goalName_;
    eng::NoCopy<eng::Vec2> goalTarget_;
    eng::NoCopy<float> replanIn_;
    eng::NoCopy<float> sinceReplan_;
    eng::NoCopy<eng::Vec2> heading_;
    eng::NoCopy<bool> headingSet_;
    eng::NoCopy<float> headingAge_;
    eng::NoCopy<std::unordered_set<long long>> visited_;
    eng::NoCopy<std::unordered_set<long long>> unreachable_;
    eng::NoCopy<std::unordered_map<long long, bool>> passable_;
    eng::NoCopy<float> passableAge_;
    eng::NoCopy<float> unreachableAge_;
    eng::NoCopy<eng::Vec2> stuckFrom_;
    eng::NoCopy<float> stuckTime_;
};

// Called after every single-mode scene load while autoplay is on: adds the bot to the active scene.
void AttachAutoplay(eng::World& world);

}  // namespace game
