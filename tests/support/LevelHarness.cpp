/*
 * Loads one scene of the real game into a private world and drives it frame by frame for tests.
 * The constructor sets up content, modules and the scene, and leaves error_ set when a step fails.
 * From then on everything hangs on Frame, which advances the world and looks up the level's
 * objects again when the scene was replaced. The other calls steer that world between frames: they
 * grow the maze by moving the player, place monsters and the exit door, and walk the player
 * through the on-screen stick. Random choices draw from the generator seeded in the constructor.
 */
#include "support/LevelHarness.h"

#include <cmath>

#include "flow/ExitDoor.h"
#include "flow/ExitDoorArrow.h"
#include "flow/ExitDoorSpawner.h"
#include "game/Register.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "maze/TileSpawner.h"
#include "monsters/MonsterAttack.h"
#include "monsters/MonsterSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/EngineConfig.h"
#include "platform/app/Platform.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"
#include "streaming/TileLoader.h"
#include "support/ProcessWide.h"

namespace game {
using namespace eng;

namespace {
constexpr float kSpawnMin = 16, kSpawnMax = 22;  // the level's monster spawn radius
constexpr int kWallsLayer = 6, kDoorLayer = 10;
}  // namespace

// What Wander remembers between calls: the stick it drives, the current direction, the world time
// of the last turn, and how many calls in a row found the player nearly standing still.
struct LevelHarness::Walk {
    Ref<OnScreenJoystick> stick;
    Vec2 direction{1, 0};
    double since = 0;
    int stuckFrames = 0;
};

// Fingerprint of the scene's object trees for comparing two states. Each byte is xored in and then
// multiplied, so the order of objects and components counts as well as their content.
uint64_t HashScene(const Scene& scene) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    for (SceneObject* r : scene.GetRootObjects())
        r->ForEachInTree([&](SceneObject* o) {
            mix(o->name.data(), o->name.size());
            const Vec3 p = o->localPosition();
            // Rounding hides tiny float differences: positions count in thousandths (1.2344
            // becomes 1234), the turn in whole degrees. Local z is left out.
            const int32_t q[5] = {int32_t(std::lround(p.x * 1000)), int32_t(std::lround(p.y * 1000)),
                                  int32_t(std::lround(o->localEulerAngles().z)), o->layer,
                                  int32_t(o->activeSelf()) + 2 * int32_t(o->ChildCount())};
            // The last number packs two facts: the lowest bit is the active flag, the rest the
            // child count. An active object with 3 children gives 7, an inactive one 6.
            mix(q, sizeof q);
            for (auto& c : o->Components()) {
                const std::string& type = c->Type() ? c->Type()->name : std::string("?");
                mix(type.data(), type.size());
                const bool e = c->enabled();
                mix(&e, 1);
            }
        });
    return h;
}

LevelHarness::LevelHarness(Options options) : options_(std::move(options)) {
    Content::Get().UseDefaultRoots(options_.contentDir);
    RegisterAllTypes();
    world_ = std::make_unique<eng::World>();
    Random::InitState(options_.seed);
    testsupport::ResetProcessWide();

    EngineConfig cfg;
    cfg.video = options_.draw ? EngineConfig::Video::Offscreen : EngineConfig::Video::None;
    cfg.audio = false;
    cfg.width = options_.width;
    cfg.height = options_.height;
    cfg.pixelRatio = options_.pixelRatio;
    InstallPlatformModules(*world_, cfg);
    if (options_.draw)
        if (auto* r = world_->GetModule<RenderModule>())
            r->KeepFramePixels(true);  // offscreen draws kept frames only
    if (!SceneFile::Install(world_->Scenes())) {
        // The constructor reports failure through error_ and returns early, so the scene and the
        // level's objects may not be there; GrowTo checks Ok() for this reason.
        error_ = "the content's build list or layers are broken";
        return;
    }
    RunReport::Get().Reset();
    // Subscribed before the first load, so that the starting scene gets its report entry too.
    // Scenes loaded in another mode than Single don't begin an entry.
    world_->Scenes().sceneLoaded.Subscribe([](Scene* s, LoadSceneMode mode) {
        if (mode == LoadSceneMode::Single) RunReport::Get().BeginScene(s->buildIndex, s->name);
    });
    scene_ = world_->Scenes().LoadSceneNow(options_.scene);
    if (!scene_) {
        error_ = "cannot load scene '" + options_.scene + "'";
        return;
    }
    Refind();
    // Scenes that are not levels may lack these three, so they count as an error just when the
    // options ask for a level.
    if (options_.level && (!tiles_ || !spawner_ || !loader_))
        error_ = "scene '" + options_.scene + "' has no tile registry, spawner or streamer";
}

LevelHarness::~LevelHarness() {
    world_.reset();  // before the templates made here, which its objects may point at
}

// Run after the first load and after each scene change seen by Frame. The arrow is merely
// forgotten here; Arrow() searches for it on demand.
void LevelHarness::Refind() {
    tiles_ = world_->FindObjectOfType<TileDataManager>(true);
    spawner_ = world_->FindObjectOfType<TileSpawner>(true);
    loader_ = world_->FindObjectOfType<TileLoader>(true);
    doorSpawner_ = world_->FindObjectOfType<ExitDoorSpawner>(true);
    arrow_ = nullptr;
}

void LevelHarness::Frame() {
    world_->Frame(options_.dt);
    // The second test catches a level whose tile registry is gone even though the scene pointer
    // compares equal. reloaded_ is not cleared here, so a caller can still see the reload many
    // frames later.
    if (world_->Scenes().GetActiveScene() != scene_ || (options_.level && !tiles_)) {
        reloaded_ = true;
        scene_ = world_->Scenes().GetActiveScene();
        Refind();
    }
}

void LevelHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Prefers the player the streamer follows, since that one decides what is loaded; otherwise
// searches by movement component. Null when neither is found.
SceneObject* LevelHarness::Player() const {
    if (loader_ && loader_->player) return loader_->player.Get();
    auto* pm = world_->FindObjectOfType<PlayerMovement>();
    return pm ? pm->gameObject() : nullptr;
}
TileDataManager* LevelHarness::Tiles() const {
    return tiles_.Get();
}
TileSpawner* LevelHarness::Spawner() const {
    return spawner_.Get();
}
TileLoader* LevelHarness::Loader() const {
    return loader_.Get();
}
// This count and the two below read as 0 when their object is missing, so they can be called in
// scenes without a maze.
int LevelHarness::TileCount() const {
    return tiles_ ? int(tiles_->tiles.size()) : 0;
}
int LevelHarness::ChunkCount() const {
    return loader_ ? int(loader_->chunks.size()) : 0;
}
int LevelHarness::OpenPointCount() const {
    return tiles_ ? int(tiles_->connectionPoints.size()) : 0;
}

// Runs frames until the level has the wanted number of tiles, dragging the player along with the
// growth. Growth goes on at full speed afterwards; call PauseGrowth to hold the size. False on a
// setup error, a scene reload or too few tiles after maxFrames.
bool LevelHarness::GrowTo(int tiles, int maxFrames) {
    if (!Ok()) return false;
    ResumeGrowth(0.0001f);
    int last = TileCount(), stalled = 0;
    for (int f = 0; f < maxFrames && TileCount() < tiles; ++f) {
        Frame();
        // The tiles counted so far belonged to the old level. A reload from before this call ends
        // it here too, after one frame, if reloaded_ is still set.
        if (reloaded_) return false;
        SceneObject* player = Player();
        // Counts frames in a row without a change in the tile count; the jump below comes at the
        // 31st.
        stalled = TileCount() == last ? stalled + 1 : 0;
        last = TileCount();
        if (player && stalled > 30 && !tiles_->connectionPoints.empty()) {
            // Nothing left to fill within reach (the front near the player closed): on to another open point.
            auto& points = tiles_->connectionPoints;
            if (SceneObject* p = points[size_t(Random::Range(0, int(points.size())))].Get()) {
                player->SetPosition({p->position().x, p->position().y, player->position().z});
                stalled = 0;
            }
            // Skips the move to the newest tile, which would take the player straight back to the
            // closed front. If the chosen point was empty, stalled stays above 30 and the next
            // frame without growth draws another.
            continue;
        }
        if (player && !tiles_->tiles.empty()) {
            TilePrefab* newest = tiles_->tiles.back().Get();
            SceneObject* door = Door();
            // Never onto the door's tile: its trigger would end the level.
            if (newest &&
                (!door || Vec2::Distance(door->position().xy(), newest->gameObject()->position().xy()) > 6)) {
                Vec3 at = newest->gameObject()->position();
                player->SetPosition({at.x, at.y, player->position().z});
                // Drops the speed from before the jump, so that the body doesn't drift off the new
                // tile.
                if (auto* rb = player->GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
            }
        }
    }
    return TileCount() >= tiles;
}

// The huge wait also serves as the mark of a pause: ResumeGrowth takes anything above 1e8 for
// parked, so the two numbers must keep their order.
void LevelHarness::PauseGrowth() {
    if (spawner_) spawner_->timeBtwnSpawns = 1e9f;
}

void LevelHarness::ResumeGrowth(float timeBtwnSpawns) {
    if (!spawner_) return;
    // A spawner parked in the long wait of a pause only wakes up when that wait ends: start it afresh.
    bool parked = spawner_->timeBtwnSpawns > 1e8f;
    spawner_->timeBtwnSpawns = timeBtwnSpawns;
    if (parked) {
        // The old coroutine must go before a new one starts, or two would place tiles side by
        // side.
        spawner_->StopAllCoroutines();
        spawner_->StartCoroutine(spawner_->SpawnTilesCoroutine());
    }
}

void LevelHarness::SetReach(float renderDistance) {
    if (!loader_) return;
    loader_->renderDistance = renderDistance;
    const float c = loader_->chunkSize;
    // The reach along the diagonal of the square chunks is derived from renderDistance and has to
    // change with it. With chunks of 10 and a distance of 2 it is 2 * 14.142 + 0.01, about 28.29.
    loader_->chunkSizeHypotenuse = renderDistance * std::sqrt(c * c + c * c) + 0.01f;
    loader_->LoadChunks();
}

void LevelHarness::RemoveMonsterSpawner() {
    for (MonsterSpawner* s : world_->FindObjectsOfType<MonsterSpawner>(true))
        world_->Destroy(s->gameObject());
}

// Picks a random active tile whose centre lies between min and max from the player, both ends
// included. Null without a player, a registry or a fitting tile; a successful pick uses up a
// random number and so shifts later draws of a seeded run.
SceneObject* LevelHarness::TileNearPlayer(float min, float max) {
    SceneObject* player = Player();
    if (!player || !tiles_) return nullptr;
    const Vec2 p = player->position().xy();
    std::vector<SceneObject*> candidates;
    for (auto& t : tiles_->tiles) {
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        float d = Vec2::Distance(t->gameObject()->position().xy(), p);
        if (d >= min && d <= max) candidates.push_back(t->gameObject());
    }
    if (candidates.empty()) return nullptr;
    return candidates[size_t(Random::Range(0, int(candidates.size())))];
}

// Puts the monster on a tile 16 to 22 units from the player, or returns null if the prefab or such
// a tile is missing. Harmless ones lose their attack component.
SceneObject* LevelHarness::SpawnMonster(const std::string& prefab, bool harmless) {
    const SceneObject* tmpl = Content::Get().Prefab(prefab, "LevelHarness");
    SceneObject* tile = TileNearPlayer(kSpawnMin, kSpawnMax);
    if (!tmpl || !tile) return nullptr;
    Vec3 at = tile->position();
    SceneObject* m = world_->Instantiate(tmpl, {at.x, at.y, 0}, {0, 0, 0});
    if (harmless)
        if (auto* attack = m->GetComponent<MonsterAttack>()) world_->Destroy(attack);
    // Remembered for SendBackCloseMonsters, which moves just the monsters made here and not those
    // of the level's own spawner.
    monsters_.emplace_back(m);
    return m;
}

// Moves monsters nearer than `distance` back into the spawn ring and returns how many moved. One
// without a free choice of tile stays put and isn't counted. With a distance above 16 the new
// place may still be too close, and the next call moves it again.
int LevelHarness::SendBackCloseMonsters(float distance) {
    SceneObject* player = Player();
    if (!player) return 0;
    int moved = 0;
    for (auto& m : monsters_) {
        if (!m || Vec2::Distance(m->position().xy(), player->position().xy()) >= distance) continue;
        SceneObject* tile = TileNearPlayer(kSpawnMin, kSpawnMax);
        if (!tile) continue;
        m->SetPosition({tile->position().x, tile->position().y, m->position().z});
        if (auto* rb = m->GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
        ++moved;
    }
    return moved;
}

// Makes sure the level has a door spawner and an arrow, using the content's prefabs where they
// exist and plain stand-alone ones otherwise. On a second call in the same level the existing
// objects stay and the tile count is simply set anew.
void LevelHarness::PrepareExitDoor(int atTile) {
    if (!doorSpawner_) {
        SceneObject* door = nullptr;
        if (Content::Get().Resolve("prefabs/flow/door.json")) {
            door = const_cast<SceneObject*>(Content::Get().Prefab("flow/door", "LevelHarness"));
        }
        if (!door) {
            // A plain lift: the trigger that ends the level, the wall that closes it, and its door logic.
            auto root = std::make_unique<SceneObject>("Exit Door");
            root->layer = kDoorLayer;
            auto* trigger = root->AddComponent<BoxCollider2D>();
            trigger->size = {4, 4};
            trigger->isTrigger = true;
            auto* sfx = root->AddComponent<AudioSource>();
            sfx->playOnAwake = false;
            auto wall = std::make_unique<SceneObject>("Fourth Wall");
            wall->layer = kDoorLayer;
            // The wall covers y from -4 to -3.5, while the trigger reaches down to -2, which
            // leaves a gap of 1.5 between them.
            wall->SetLocalPosition({0, -3.75f, 0});
            wall->AddComponent<BoxCollider2D>()->size = {8, 0.5f};
            // The pointer is taken before the move below, which hands the wall to the root and
            // empties `wall`.
            SceneObject* wallRaw = wall.get();
            root->AdoptChild(std::move(wall));
            auto* logic = root->AddComponent<ExitDoor>();
            logic->tileMask = LayerMask::Only(kWallsLayer);
            logic->fourthWall = wallRaw;
            logic->elevatorSFX = sfx;
            logic->lowpassCurve = Curve::Linear(0, 1, 0.5f, 0);
            door = root.get();
            // The template is no object of the world, so the harness owns it and must keep it
            // while the spawner points at it.
            madeTemplates_.push_back(std::move(root));
        }
        SceneObject* o = world_->CreateObject("Exit Door Spawner", nullptr, scene_);
        // Inactive until exitDoor is set, so that the spawner doesn't come to life without its
        // door.
        o->SetActive(false);
        auto* s = o->AddComponent<ExitDoorSpawner>();
        s->exitDoor = door;
        o->SetActive(true);
        doorSpawner_ = s;
    }
    doorSpawner_->tilesUntilDoorSpawns = float(atTile);

    if (world_->FindObjectOfType<ExitDoorArrow>(true)) return;
    if (Content::Get().Resolve("prefabs/flow/arrow.json")) {
        if (const SceneObject* arrow = Content::Get().Prefab("flow/arrow", "LevelHarness")) {
            world_->Instantiate(arrow, nullptr);
            return;
        }
    }
    auto* flash = new AnimatorController();
    AnimatorController::Parameter p;
    p.name = "StartFlash";
    p.kind = AnimatorController::ParamKind::Trigger;
    flash->parameters.push_back(p);
    AnimatorController::State idle;
    idle.name = "Idle";
    flash->states.push_back(idle);
    // Content owns the controller from here on; `flash` remains as a plain pointer for the
    // animator below.
    Content::Get().Adopt(std::unique_ptr<Asset>(flash));

    SceneObject* o = world_->CreateObject("Exit Arrow", nullptr, scene_);
    o->SetActive(false);
    o->AddComponent<Animator>()->controller = flash;
    o->AddComponent<AudioSource>()->playOnAwake = false;
    // Transparent: the arrow is in the phase of its flash where it moves every frame.
    o->AddComponent<SpriteRenderer>()->color.a = 0;
    o->AddComponent<ExitDoorArrow>()->player = Player();
    o->SetActive(true);
}

// With a spawner its answer is final; the search through the world serves levels where the door
// stands from the start.
SceneObject* LevelHarness::Door() const {
    if (doorSpawner_) return doorSpawner_->SpawnedDoor();
    auto* d = world_->FindObjectOfType<ExitDoor>(true);
    return d ? d->gameObject() : nullptr;
}

ExitDoorArrow* LevelHarness::Arrow() {
    if (!arrow_) arrow_ = world_->FindObjectOfType<ExitDoorArrow>(true);
    return arrow_.Get();
}

// Keeps the level from ending on contact, while the door's solid colliders go on blocking. It
// affects the door that exists now, so call it after the door has spawned.
void LevelHarness::DisarmDoor() {
    SceneObject* door = Door();
    if (!door) return;
    for (Collider2D* c : door->GetComponentsInChildren<Collider2D>(true))
        if (c->isTrigger) c->SetEnabled(false);
}

bool LevelHarness::MoveDoorNearPlayer(float min, float max) {
    SceneObject* door = Door();
    SceneObject* tile = door ? TileNearPlayer(min, max) : nullptr;
    if (!tile) return false;
    door->SetPosition(tile->position());
    // The door takes the tile's rotation as well as its place, to line up with that tile.
    door->SetEulerAngles(tile->eulerAngles());
    return true;
}

// Call once per frame: steers the player along one axis at a time and turns when blocked. The
// leash is loose, since beyond it a turn leads home just more often.
void LevelHarness::Wander(Vec2 anchor, float leash) {
    if (!walk_) walk_ = std::make_unique<Walk>();
    Walk& w = *walk_;
    if (!w.stick)
        w.stick = world_->FindObjectOfType<OnScreenJoystick>(true);  // the UI scene comes a frame later
    SceneObject* player = Player();
    OnScreenJoystick* stick = w.stick.Get();
    if (!player || !stick) return;
    auto* rb = player->GetComponent<Rigidbody2D>();
    // A player without a body counts as moving, so just the time limit turns it.
    const float speed = rb ? rb->velocity().Magnitude() : 1;
    w.stuckFrames = speed < 0.5f ? w.stuckFrames + 1 : 0;
    const Vec2 p = player->position().xy();
    const bool tooFar = Vec2::Distance(p, anchor) > leash;
    // Turns on the fourth slow frame in a row, after 2 seconds in one direction, or on the first
    // slow frame when beyond the leash.
    if (w.stuckFrames > 3 || Time().time - w.since > 2 || (tooFar && w.stuckFrames > 0)) {
        static const Vec2 kDirections[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        Vec2 d = kDirections[Random::Range(0, 4)];
        if (tooFar && Random::Value() < 0.6f) {
            const Vec2 back = anchor - p;
            // Heads home along the longer axis: with the anchor at (-5, 3) from the player the
            // direction is (-1, 0). A tie goes to the vertical.
            d = std::fabs(back.x) > std::fabs(back.y) ? Vec2(back.x > 0 ? 1.0f : -1.0f, 0)
                                                      : Vec2(0, back.y > 0 ? 1.0f : -1.0f);
        }
        w.direction = d;
        w.since = Time().time;
        w.stuckFrames = 0;
    }
    stick->SetBotInput(w.direction);
}

void LevelHarness::StopWalking() {
    // The stick must be released before the reset drops the reference to it, or the last direction
    // would stay pressed. The next Wander starts afresh.
    if (walk_ && walk_->stick) walk_->stick->ClearBotInput();
    walk_.reset();
}

}  // namespace game
