// Whole-level figures of Yellow Halls run headless, as `game --headless` runs it:
// - LevelFrame: a full frame (every behaviour, physics, the vision cone, path requests) at 300, 1,000 and
//   3,000 placed tiles, 30 frames a second, with three monsters hunting the walking player and the exit arrow
//   guiding to a door 24 to 40 units away. Growth is paused at the tile count ("settled", the same 30 spots
//   at every size, also with the streaming reach halved), or left running at the level's pace ("growing", the
//   tile count then drifts up: see tilesAtEnd). Median and p99 of the frame's wall time, and their ratio to
//   the 300-tile run of the same kind (medianVs300, p99Vs300).
// - TileClone: the cost of cloning each Yellow Halls tile template into the level.
// - TileGrowth: tiles placed per wall second by the maze systems alone, attempting every frame, reach
// unbounded.
// - TileMemory: resident and heap memory per 1,000 placed tiles.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow/ExitDoorArrow.h"
#include "maze/TileCollection.h"
#include "maze/TileDataManager.h"
#include "maze/TilePrefab.h"
#include "maze/TileSpawner.h"
#include "maze/TileTemplate.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/physics/Rigidbody2D.h"
#include "streaming/TileLoader.h"
#include "support/LevelHarness.h"

using namespace eng;
using game::LevelHarness;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 30.0f;  // 30 frames a second
constexpr int kFramesPerRun = 1800;  // 60 simulated seconds
const char* const kMonsters[3] = {"monsters/smiler", "monsters/hound", "monsters/smiler"};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Bytes the allocator has handed out and not got back.
double HeapMb() {
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A fresh level, grown with the player on the newest tile; retried with the next seed when the maze closes.
std::unique_ptr<LevelHarness> GrowLevel(int tiles, int doorAt, uint64_t seed, std::string& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        LevelHarness::Options o;
        o.seed = seed + uint64_t(attempt);
        o.dt = kDt;
        auto h = std::make_unique<LevelHarness>(o);
        if (!h->Ok()) {
            error = h->Error();
            return nullptr;
        }
        h->RemoveMonsterSpawner();
        if (doorAt > 0) h->PrepareExitDoor(doorAt);
        if (h->GrowTo(tiles, tiles * 20)) return h;
    }
    error = "the maze kept closing before " + std::to_string(tiles) + " tiles";
    return nullptr;
}

// Where the player stands decides most of a frame's cost (walls in view, length of the paths), so the settled
// runs measure the same places at every size: spots inside the maze chosen at the first size, each with the
// door and the three monsters on tiles at the same distances from it.
struct Spot {
    Vec2 player, door;
    std::vector<Vec2> monsters;
};

// The level measured now. The settled runs share one level that grows from size to size (300, then 1,000,
// then 3,000); each growing run gets a fresh one.
struct SharedLevel {
    std::unique_ptr<LevelHarness> h;
    int size = 0;
    bool settledLine = false;
    float levelReach = 0;     // the streamer's own reach, used for growth
    float measuredReach = 0;  // the reach while measured
    std::vector<Spot> spots;
    Vec2 anchor;
};
SharedLevel level;

// The player walks around `anchor`; monsters that caught up go back to the hunt.
void StepHunting(int frames) {
    for (int i = 0; i < frames; ++i) {
        level.h->Wander(level.anchor, 24);
        level.h->SendBackCloseMonsters(3);
        level.h->Frame();
    }
}

std::vector<Vec2> TilesBetween(LevelHarness& h, Vec2 centre, float min, float max) {
    std::vector<Vec2> r;
    for (auto& t : h.Tiles()->tiles) {
        if (!t) continue;
        Vec2 p = t->gameObject()->position().xy();
        float d = Vec2::Distance(p, centre);
        if (d >= min && d <= max) r.push_back(p);
    }
    return r;
}
Vec2 Pick(const std::vector<Vec2>& v, Vec2 fallback) {
    return v.empty() ? fallback : v[size_t(Random::Range(0, int(v.size())))];
}

// Spots on tiles with more than 12 placed tiles within 16 units (inside the maze, the view full of walls).
void ChooseSpots(LevelHarness& h, int count) {
    std::vector<Vec2> inside;
    for (auto& t : h.Tiles()->tiles)
        if (t) {
            Vec2 p = t->gameObject()->position().xy();
            if (TilesBetween(h, p, 0, 16).size() > 12) inside.push_back(p);
        }
    level.spots.clear();
    for (int i = 0; i < count && !inside.empty(); ++i) {
        Spot s;
        s.player = Pick(inside, {});
        s.door = Pick(TilesBetween(h, s.player, 24, 40), s.player + Vec2(32, 0));
        for (size_t m = 0; m < h.Monsters().size(); ++m)
            s.monsters.push_back(Pick(TilesBetween(h, s.player, 16, 22), s.player + Vec2(18, 0)));
        level.spots.push_back(s);
    }
}

void Put(SceneObject* o, Vec2 at) {
    if (!o) return;
    o->SetPosition({at.x, at.y, o->position().z});
    if (auto* rb = o->GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
}

// How full the maze is around a spot once the hunt there has settled.
struct SpotFill {
    int tilesNear = 0;    // placed tiles within 24 units
    int activeTiles = 0;  // tiles the streamer keeps active
};
SpotFill GoToSpot(size_t i) {
    LevelHarness& h = *level.h;
    const Spot& s = level.spots[i];
    Random::InitState(1000 + i);  // the same walk at every size
    Put(h.Player(), s.player);
    level.anchor = s.player;
    h.Frame();  // the streamer follows
    Put(h.Door(), s.door);
    for (size_t m = 0; m < h.Monsters().size() && m < s.monsters.size(); ++m)
        Put(h.Monsters()[m].Get(), s.monsters[m]);
    StepHunting(20);
    SpotFill f;
    f.tilesNear = int(TilesBetween(h, s.player, 0, 24).size());
    for (auto& t : h.Tiles()->tiles) f.activeTiles += t && t->gameObject()->activeInHierarchy();
    return f;
}

// Monsters, the door out of harm's way, and a first hunt.
void Populate(LevelHarness& h) {
    h.PauseGrowth();
    h.Frames(4);  // the attempt under way ends
    for (const char* m : kMonsters) h.SpawnMonster(m);
    h.DisarmDoor();
    if (!h.MoveDoorNearPlayer(24, 32)) h.MoveDoorNearPlayer(16, 48);
    level.anchor = h.Player()->position().xy();
    StepHunting(90);  // the monsters set off, the arrow gets its first paths
}

// `reach` (chunk diagonals) replaces the streamer's own while measured; 0 keeps it. Growth always uses the
// level's reach, so runs with different reaches see the same maze at each size.
bool PrepareLevel(int tiles, bool growing, float reach, std::string& error) {
    if (!growing && level.h && level.settledLine && level.measuredReach == reach && level.size <= tiles) {
        if (level.size < tiles) {
            level.h->SetReach(level.levelReach);
            if (!level.h->GrowTo(tiles, tiles * 20)) {
                error = "growth stopped before " + std::to_string(tiles) + " tiles";
                level.h.reset();
                return false;
            }
            level.h->PauseGrowth();
            level.h->Frames(4);
            level.size = tiles;
            if (reach > 0) level.h->SetReach(reach);
        }
        return true;
    }
    level.h.reset();
    malloc_trim(0);
    level.size = tiles;
    level.settledLine = !growing;
    level.measuredReach = reach;
    level.h = GrowLevel(tiles, growing ? tiles - tiles / 10 : tiles * 9 / 10, 7, error);
    if (!level.h) return false;
    level.levelReach = level.h->Loader()->renderDistance;
    if (reach > 0) level.h->SetReach(reach);
    Populate(*level.h);
    if (!growing) ChooseSpots(*level.h, 30);
    return true;
}

std::map<std::string, double> medianMs, p99Ms;  // by "<tiles>/<mode>/<reach>", the last run's

// Settled: growth paused at the tile count; the player goes to the next of 30 spots every 60 frames.
// Growing: a fresh level for each run, the player left at the maze front where growth goes on at the level's
// pace (an attempt every frame). reach: 0 the level's streaming reach, else that many chunk diagonals.
void BM_LevelFrame(benchmark::State& state) {
    const int tiles = int(state.range(0));
    const bool growing = state.range(1) != 0;
    const float reach = float(state.range(2));
    constexpr int kFramesPerSpot = 60;
    std::string error;
    if (!PrepareLevel(tiles, growing, reach, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LevelHarness& h = *level.h;
    const int errorsBefore = Log::Count(LogLevel::Error);
    const int tilesAtStart = h.TileCount();
    if (growing) h.ResumeGrowth(0.001f);  // the level's own pace
    std::vector<double> ms;
    ms.reserve(size_t(state.max_iterations));
    int usablePath = 0, sentBack = 0, frame = 0;
    double tilesNear = 0, activeAtSpots = 0, spotsVisited = 0;
    int64_t keptScans = 0, fullScans = 0;
    const PathFinder* finder = FindObjectOfType<PathFinder>();
    for (auto _ : state) {
        if (!growing && frame % kFramesPerSpot == 0) {
            SpotFill f = GoToSpot(size_t(frame / kFramesPerSpot) % level.spots.size());
            tilesNear += f.tilesNear;
            activeAtSpots += f.activeTiles;
            ++spotsVisited;
        }
        ++frame;
        h.Wander(level.anchor, 24);
        sentBack += h.SendBackCloseMonsters(3);
        const int64_t kept0 = finder ? finder->KeptScans() : 0, full0 = finder ? finder->FullScans() : 0;
        auto t0 = Clock::now();
        h.Frame();
        auto t1 = Clock::now();
        if (finder) {
            keptScans += finder->KeptScans() - kept0;
            fullScans += finder->FullScans() - full0;
        }
        state.SetIterationTime(Seconds(t0, t1));
        ms.push_back(Seconds(t0, t1) * 1000.0);
        if (auto* a = h.Arrow(); a && a->HasUsablePath()) ++usablePath;
    }
    if (growing) {
        h.PauseGrowth();
        h.Frames(4);
    }
    if (h.Reloaded()) state.SkipWithError("the level reloaded while measured");
    const std::string line =
        std::string(growing ? "/growing" : "/settled") + "/" + std::to_string(int(reach));
    const std::string key = std::to_string(tiles) + line;
    medianMs[key] = Percentile(ms, 0.5);
    p99Ms[key] = Percentile(ms, 0.99);
    state.counters["medianMs"] = Percentile(ms, 0.5);
    state.counters["p99Ms"] = Percentile(ms, 0.99);
    state.counters["maxMs"] = Percentile(ms, 1.0);
    state.counters["tiles"] = tilesAtStart;
    if (growing) state.counters["tilesAtEnd"] = h.TileCount();
    if (growing) {
        int n = 0;
        for (auto& t : h.Tiles()->tiles) n += t && t->gameObject()->activeInHierarchy();
        state.counters["activeTiles"] = n;
    } else if (spotsVisited > 0) {
        state.counters["activeTiles"] = activeAtSpots / spotsVisited;
        state.counters["tilesNearSpots"] = tilesNear / spotsVisited;
    }
    state.counters["chunks"] = h.ChunkCount();
    state.counters["foldedTiles"] = double(h.Loader()->FoldedTiles());
    state.counters["openPoints"] = h.OpenPointCount();
    state.counters["arrowPathShare"] = ms.empty() ? 0 : double(usablePath) / double(ms.size());
    if (h.Door() && h.Player())
        state.counters["doorDistance"] =
            Vec2::Distance(h.Door()->position().xy(), h.Player()->position().xy());
    state.counters["monstersSentBack"] = sentBack;
    // Path rescans in the measured frames that kept the grid (nothing had changed under it).
    state.counters["keptScanShare"] =
        keptScans + fullScans > 0 ? double(keptScans) / double(keptScans + fullScans) : 0.0;
    state.counters["scansPerFrame"] = ms.empty() ? 0 : double(keptScans + fullScans) / double(ms.size());
    state.counters["errors"] = Log::Count(LogLevel::Error) - errorsBefore;
    const std::string base = "300" + line;
    if (tiles != 300 && medianMs.count(base)) {
        state.counters["medianVs300"] = medianMs[key] / medianMs[base];
        state.counters["p99Vs300"] = p99Ms[key] / p99Ms[base];
    }
}
// The 300 and 30,000 tile lines run in three rounds, one after the other, each 30,000 against the 300 just
// before it: a machine that runs faster or slower for a while then moves a ratio less than it moves either.
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"tiles", "growing", "reach", "round"})
    ->Args({300, 0, 0, 1})
    ->Args({1000, 0, 0, 1})
    ->Args({3000, 0, 0, 1})
    ->Args({30000, 0, 0, 1})
    ->Args({300, 0, 0, 2})
    ->Args({30000, 0, 0, 2})
    ->Args({300, 0, 0, 3})
    ->Args({30000, 0, 0, 3})
    ->Args({300, 0, 2, 1})
    ->Args({1000, 0, 2, 1})
    ->Args({3000, 0, 2, 1})
    ->Args({300, 1, 0, 1})
    ->Args({1000, 1, 0, 1})
    ->Args({3000, 1, 0, 1})
    ->Iterations(kFramesPerRun)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each template of the level's catalogue cloned in turn into the running level, far from the maze; the clones
// are destroyed in batches outside the timing.
void BM_TileClone(benchmark::State& state) {
    LevelHarness::Options o;
    o.dt = kDt;
    LevelHarness h(o);
    if (!h.Ok() || !h.Spawner() || !h.Spawner()->tileCollection) {
        state.SkipWithError("no level or catalogue");
        return;
    }
    h.RemoveMonsterSpawner();
    h.Frame();
    h.PauseGrowth();
    h.Frames(4);
    std::vector<const SceneObject*> templates;
    for (const game::TileTemplate* t : h.Spawner()->tileCollection->tiles)
        if (t && t->tilePrefab) templates.push_back(t->tilePrefab->gameObject());
    constexpr int kBatch = 64;
    std::vector<SceneObject*> made;
    made.reserve(kBatch);
    size_t next = 0;
    double clones = 0, wall = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i, ++next) {
            const Vec3 at(10000.0f + 8.0f * float(next % 64), 10000.0f + 8.0f * float((next / 64) % 64), 0);
            made.push_back(
                Instantiate(templates[next % templates.size()], at, Vec3(0, 0, 90.0f * float(next % 4))));
        }
        auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        wall += Seconds(t0, t1);
        clones += kBatch;
        for (SceneObject* m : made) Destroy(m);
        made.clear();
        h.Frame();
    }
    state.counters["usPerTile"] = wall / clones * 1e6;
    state.counters["templates"] = double(templates.size());
}
BENCHMARK(BM_TileClone)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The maze systems alone (registry, restarter, spawner, streamer and the player they follow, standing at the
// origin): an attempt every frame, a reach that takes in every point. Tiles placed per second of wall time.
void BM_TileGrowth(benchmark::State& state) {
    const int frames = int(state.range(0));
    double tiles = 0, wall = 0, restarts = 0;
    for (auto _ : state) {
        LevelHarness::Options o;
        o.dt = kDt;
        o.seed = 7;
        LevelHarness h(o);
        if (!h.Ok()) {
            state.SkipWithError(h.Error().c_str());
            return;
        }
        SceneObject* player = h.Player();
        for (SceneObject* r : h.World().Scenes().GetActiveScene()->GetRootObjects()) {
            if (r == player || r == h.Tiles()->gameObject() || r == h.Spawner()->gameObject() ||
                r == h.Loader()->gameObject() || r->name == "Tile Restarter")
                continue;
            h.World().Destroy(r);
        }
        h.SetReach(1e6f);
        h.Spawner()->timeBtwnSpawns = 0;
        h.Frame();  // the strip-down takes effect, the first tile is placed
        auto t0 = Clock::now();
        for (int f = 0; f < frames && !h.Reloaded(); ++f) h.Frame();
        auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        wall += Seconds(t0, t1);
        tiles += h.TileCount();
        restarts += h.Reloaded();
    }
    state.counters["tiles"] = tiles / double(state.iterations());
    state.counters["tilesPerWallSecond"] = tiles / wall;
    state.counters["framesPerTile"] = double(frames) * double(state.iterations()) / tiles;
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_TileGrowth)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Memory of a level grown from its start to 1,000, 3,000 and 30,000 tiles, per 1,000 tiles: resident set
// (after the allocator gave back what earlier levels freed) and heap bytes in use, once growth has stopped
// and the streamer has had ten seconds to fold the chunks left behind (foldedShare: the share of tiles
// folded).
void BM_TileMemory(benchmark::State& state) {
    const int target = int(state.range(0));
    double rssPer = 0, heapPer = 0, folded = 0;
    for (auto _ : state) {
        LevelHarness::Options o;
        o.dt = kDt;
        o.seed = 7;
        malloc_trim(0);
        LevelHarness h(o);
        if (!h.Ok()) {
            state.SkipWithError(h.Error().c_str());
            return;
        }
        h.RemoveMonsterSpawner();
        h.Frame();
        const double rss0 = RunReport::CurrentRssMb(), heap0 = HeapMb();
        const int tiles0 = h.TileCount();
        auto t0 = Clock::now();
        if (!h.GrowTo(target, target * 20)) {
            state.SkipWithError("growth stopped early");
            return;
        }
        state.SetIterationTime(Seconds(t0, Clock::now()));
        h.PauseGrowth();
        h.Frames(int(10 / kDt));
        malloc_trim(0);
        const double grown = double(h.TileCount() - tiles0) / 1000.0;
        rssPer += (RunReport::CurrentRssMb() - rss0) / grown;
        heapPer += (HeapMb() - heap0) / grown;
        folded += double(h.Loader()->FoldedTiles()) / double(h.TileCount());
    }
    state.counters["rssMbPer1000Tiles"] = rssPer / double(state.iterations());
    state.counters["heapMbPer1000Tiles"] = heapPer / double(state.iterations());
    state.counters["foldedShare"] = folded / double(state.iterations());
}
BENCHMARK(BM_TileMemory)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(30000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ConsoleLogSink problems(LogLevel::Warning);  // a broken level run says why on stderr
    Log::AddSink(&problems);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    level.h.reset();  // before the content and the other process-wide state it uses go away
    benchmark::Shutdown();
    Log::RemoveSink(&problems);
    return 0;
}
