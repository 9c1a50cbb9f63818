#pragma once
// A level run headless in-process, set up as `game --headless` sets it up (the engine's modules without
// window or audio device, the content, the scene and its companions), with controls that benchmarks and long
// runs need: grow the maze to a tile count, stop and resume growth, put monsters on tiles near the player,
// give the level its exit door and guide arrow, and walk the player around.
//
// Only one harness (one World) may exist at a time. With `level` off it loads any scene (the warning, the
// ending), and the maze controls do nothing there. Growth follows the newest tile with the player, so the
// streamer's reach moves with the maze front. A level that reloads itself (a maze that closed, a death) is
// noticed: `Reloaded()` turns true and the found objects are looked up again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng {
class Scene;
class SceneObject;
class World;
}  // namespace eng

namespace game {

class ExitDoorArrow;
class ExitDoorSpawner;
class TileDataManager;
class TileLoader;
class TileSpawner;

// A hash of a scene as a look at its tree would see it: every object, active or not, in order (name, local
// position to a thousandth, turn, layer, active flag, child count), with its behaviours' types and enabled
// flags. Two runs that build the same scene give the same hash.
uint64_t HashScene(const eng::Scene& scene);

class LevelHarness {
public:
    struct Options {
        std::string scene = "Yellow Halls";  // build-list name or path under content/scenes
        std::string contentDir;              // an extra content root, as --content
        uint64_t seed = 7;
        float dt = 1.0f / 32.0f;  // the fixed frame time of every Frame()
        // The screen, as --window and --pixel-ratio set it (0: 1280 x 720).
        int width = 0, height = 0;
        float pixelRatio = 1;
        // False: any scene will do (the start-up warning, the ending), without the maze's objects.
        bool level = true;
        // Draws every frame offscreen (our software renderer) at that screen instead of running headless.
        bool draw = false;
    };

    explicit LevelHarness(Options options);
    LevelHarness() : LevelHarness(Options{}) {}
    ~LevelHarness();
    LevelHarness(const LevelHarness&) = delete;
    LevelHarness& operator=(const LevelHarness&) = delete;

    // The scene loaded; otherwise `Error()` says why.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    eng::World& World() { return *world_; }
    float Dt() const { return options_.dt; }

    void Frame();
    void Frames(int n);
    // The level scene was replaced since the harness loaded it (a restart, a death or a scene change).
    bool Reloaded() const { return reloaded_; }

    eng::SceneObject* Player() const;
    TileDataManager* Tiles() const;
    TileSpawner* Spawner() const;
    TileLoader* Loader() const;
    int TileCount() const;
    int ChunkCount() const;
    int OpenPointCount() const;

    // Runs frames with an attempt every frame and the player on the newest tile until `tiles` tiles are
    // registered; when nothing is placed for a second the player goes on to a random open point. False when
    // the level reloaded or `maxFrames` passed first.
    bool GrowTo(int tiles, int maxFrames);
    // Paused, the spawner ends the attempt under way and then waits; resumed, it attempts every
    // `timeBtwnSpawns` seconds.
    void PauseGrowth();
    void ResumeGrowth(float timeBtwnSpawns);
    // Widens the streamer's reach (in chunk diagonals) once the level has started.
    void SetReach(float renderDistance);

    // Takes the level's own monster spawner away, so that the monsters are only those placed here.
    void RemoveMonsterSpawner();
    // Clones a monster template (content path, "monsters/smiler") on a random placed tile 16 to 22 units from
    // the player. A harmless monster has no attack: a catch does not end the level.
    eng::SceneObject* SpawnMonster(const std::string& prefab, bool harmless = true);
    const std::vector<eng::Ref<eng::SceneObject>>& Monsters() const { return monsters_; }
    // Puts back on a tile 16 to 22 units away every monster nearer than `distance` to the player, so that
    // the monsters keep hunting across the maze. Returns how many moved.
    int SendBackCloseMonsters(float distance);

    // Makes sure the level places its exit door at the `atTile`-th tile and has the guide arrow: uses the
    // level's own door spawner and arrow when it has them, else adds them (from the content's "flow/door" and
    // "flow/arrow" templates when there are, else a plain lift and arrow built here). Call before growth
    // passes `atTile`.
    void PrepareExitDoor(int atTile);
    eng::SceneObject* Door() const;
    ExitDoorArrow* Arrow();
    // Switches off the door's trigger areas: walking in no longer ends the level.
    void DisarmDoor();
    // Moves the door to a random placed tile `min` to `max` units from the player.
    bool MoveDoorNearPlayer(float min, float max);

    // Steers the player through the joystick: a corridor direction held until it is blocked or two seconds
    // pass, turned back towards `anchor` once farther than `leash` from it.
    void Wander(eng::Vec2 anchor, float leash);
    void StopWalking();

private:
    void Refind();
    eng::SceneObject* TileNearPlayer(float min, float max);

    Options options_;
    std::string error_;
    std::unique_ptr<eng::World> world_;
    eng::Scene* scene_ = nullptr;
    bool reloaded_ = false;
    eng::Ref<TileDataManager> tiles_;
    eng::Ref<TileSpawner> spawner_;
    eng::Ref<TileLoader> loader_;
    eng::Ref<ExitDoorSpawner> doorSpawner_;
    eng::Ref<ExitDoorArrow> arrow_;
    std::vector<eng::Ref<eng::SceneObject>> monsters_;
    std::vector<std::unique_ptr<eng::SceneObject>> madeTemplates_;  // templates built here; outlive the world
    struct Walk;
    std::unique_ptr<Walk> walk_;
};

}  // namespace game
