#pragma once
// The bot of --autoplay: a hidden behaviour in the active scene that plays as a player would, on what a
// player has (AutoplaySenses: what the cone lights and has lit, the deadly monsters it sees or hears, things
// once lit, what the guide arrow shows, all a reaction time late), steering only through the on-screen
// joystick's bot input. Every so often, and soon after a monster comes into sight, it picks where to go next:
//   item (30)    an Almond Water it has seen, no boost running and no monster near: walk over it
//   roam (0)     with a monster in sight near: into the lift if its way is clear, else away from the
//   monsters,
//                into ground not seen yet if need be ("flee"); with the door not yet seen and the arrow
//                showing: where the arrow leads, over lit ground and through what it has not seen ("arrow");
//                else a known tile of the maze a few steps on, scored by what matters now: progress toward
//                the door through the known maze once it has seen it ("door"), else tiles near where the
//                level began that are not yet visited, on the edge of what it knows or not yet looked over
//                ("explore"); never a dead-end branch, away from monsters it only hears, and, with monsters
//                about, tiles the player reaches well before any of them
// Goals registered with AddGoal slot in by their priority (later levels: a computer, a code, a gate). A goal
// or a way chosen before is kept unless another is clearly better, since dithering between two ways is fatal.
//
// Short ways come from the level's PathFinder (the bot moves the grid to the player and rescans it first, as
// every caller does, then, playing fair, closes or opens the ground it has never lit); far goals are reached
// along the known maze's tiles (AutoplayMaze), a grid's width at a time. The omniscient bot
// (SetAutoplayOmniscient) knows every monster within 32 units, every tile and thing, and the door's place,
// and heads for the maze's nearest open edge: for tests that need certainty. Setting GAME_AUTOPLAY_DEBUG in
// the environment prints each change of plan and each death to stderr (=2: with what the bot knows of the
// monsters, where they are, its way and the maze it knows around it).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/AutoplayMaze.h"
#include "game/AutoplaySenses.h"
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
    // A level's own goal: where to walk now, or nothing when it does not apply. It may also act (press a
    // button, type a code) as a side effect.
    using GoalFn = std::function<std::optional<eng::Vec2>(AutoplayBot& bot)>;
    struct Goal {
        std::string name;
        int priority = 0;
        GoalFn target;
    };
    // Process-wide: goals offered to every bot, consulted with the built-in ones by priority.
    static void AddGoal(Goal goal);
    static void ClearGoals();

    static constexpr int kItemPriority = 30, kRoamPriority = 0;

    void Awake() override;
    void Update() override;

    eng::SceneObject* Player() const;
    // Walls, corners, the lift's walls and obstacles: what blocks a line of sight.
    eng::LayerMask BlockingMask() const;
    bool ClearLine(eng::Vec2 a, eng::Vec2 b) const;
    // What the grid makes of ground the bot has never lit: playing fair, closed for ways it must be sure of,
    // open for ways it guesses (toward where the arrow leads).
    enum class Ground { AsScanned, UnseenClosed, UnseenOpen };
    // A path from the player on the level's grid, moved to the player; empty when there is none.
    std::vector<eng::Vec2> PathTo(eng::Vec2 target, Ground ground = Ground::UnseenClosed);
    // A path toward a goal at any distance: on the grid when the goal lies on it, else toward the farthest
    // tile of the maze route that does.
    std::vector<eng::Vec2> WayAlong(eng::Vec2 goal);
    // How far the first stretch of a way from the player keeps from every monster near it, beyond the room it
    // needs (negative: too near).
    float Clearance(const std::vector<eng::Vec2>& waypoints) const;
    bool Safe(const std::vector<eng::Vec2>& waypoints) const { return Clearance(waypoints) >= 0; }
    // The name of the goal followed now ("" when none).
    const std::string& CurrentGoal() const { return plan_.name; }
    const AutoplaySenses& Senses() const { return senses_; }

private:
    struct Plan {
        std::string name;
        eng::Vec2 target;
        std::vector<eng::Vec2> waypoints;
        double since = 0;  // when this way was chosen (kept ways keep it)
    };
    bool FindRefs();
    std::vector<eng::Vec2> MonsterPositions() const;
    std::optional<Plan> ItemPlan();
    // The way of the plan `name` chosen less than `commit` seconds ago, from where it has got to, while its
    // next stretch is open and it keeps clear of the monsters.
    std::optional<Plan> KeptWay(const char* name, double commit) const;
    std::optional<Plan> ArrowPlan(const AutoplaySenses::Arrow& arrow);
    // The level's grid moved to the player and rescanned (once a frame), unseen ground as asked.
    eng::PathFinder* PreparedGrid(Ground ground);
    std::optional<Plan> FleePlan(eng::Vec2 away);
    std::optional<Plan> RoamPlan();
    std::optional<Plan> HookPlan(const Goal& goal);
    std::optional<Plan> Replan();
    // A way along the tree of `parent` to `cell`, cut to the part the grid covers.
    std::vector<eng::Vec2> WayThrough(AutoplayMaze::Key cell,
                                      const std::unordered_map<AutoplayMaze::Key, AutoplayMaze::Key>& parent);
    void AimHeading();
    void Steer();
    void UpdateStuck(float dt);
    void Debug(const char* what) const;

    eng::Ref<PlayerMovement> player_;
    eng::Ref<eng::OnScreenJoystick> joystick_;
    eng::Ref<TileDataManager> tdm_;
    eng::Ref<eng::PathFinder> finder_;
    AutoplaySenses senses_{};
    bool started_ = false;
    eng::Vec2 home_;  // where the player stood when the bot first looked
    int observeIn_ = 0;
    struct GridState {
        int64_t frame = -1;
        eng::Vec2 at;
        Ground ground = Ground::AsScanned;
        std::vector<uint8_t> scanned, seen;  // the rescanned grid, and which of its nodes lie on lit ground
    };
    GridState grid_{};
    AutoplayMaze maze_{};
    Plan plan_{};
    size_t next_ = 0;
    float replanIn_ = 0;
    eng::Vec2 heading_;
    eng::Vec2 moving_;  // the player's recent direction (length up to 1)
    eng::Vec2 lastAt_;
    float headingAge_ = 0;
    std::unordered_map<AutoplayMaze::Key, float> doorDistance_;
    float doorDistanceAge_ = 0;
    std::unordered_set<AutoplayMaze::Key> visited_;
    std::unordered_set<AutoplayMaze::Key> unreachable_;
    float forgetIn_ = 0;
    eng::Vec2 stuckFrom_;
    float stuckTime_ = 0;
    float nudgeTime_ = 0;
    eng::Vec2 nudge_;
    bool reportedDeath_ = false;
};

// Called after every single-mode scene load while autoplay is on: adds the bot to the active scene.
void AttachAutoplay(eng::World& world);
// Process-wide: the bots attached from now on know everything (off: they play fair).
void SetAutoplayOmniscient(bool on);

}  // namespace game
