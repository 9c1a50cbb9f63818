#pragma once
// A level made in code: registry, optional chunk streamer and player, and the spawner, woken together so that
// they find each other by type as in a loaded scene.
#include "platform/content/Content.h"
#include "support/MazeFixture.h"

namespace mazetest {

// Remembers, for each clone, the frame and the angle it was made with (records outlive the clones).
class Probe : public eng::Behaviour {
public:
    struct Record {
        int64_t frame;
        float angle;
        std::string name;
    };
    void Awake() override {
        Made().push_back({eng::Time().frameCount, gameObject()->eulerAngles().z, gameObject()->name});
    }
    static std::vector<Record>& Made() {
        static std::vector<Record> m;
        return m;
    }
};

class SpawnerTest : public MazeTest {
protected:
    void SetUp() override {
        MazeTest::SetUp();
        Probe::Made().clear();
        level = world.CreateObject("Level");
        level->SetActive(false);
    }
    // Builds the level objects (inactive) and wakes them; the first tile is placed at the next frame's start.
    game::TileSpawner* Build(game::TileCollection* cat, bool withLoader = false, bool withRestarter = false) {
        tm = world.CreateObject("Registry", level)->AddComponent<game::TileDataManager>();
        if (withRestarter) world.CreateObject("Restarter", level)->AddComponent<game::TileRestarter>();
        if (withLoader) {
            player = world.CreateObject("Player");
            loader = world.CreateObject("Loader", level)->AddComponent<game::TileLoader>();
            loader->player = player;
        }
        sp = world.CreateObject("Spawner", level)->AddComponent<game::TileSpawner>();
        sp->tileCollection = cat;
        sp->tileMask = eng::LayerMask::Only(kTiles);
        sp->wallMask = eng::LayerMask::Only(kWalls);
        level->SetActive(true);
        return sp;
    }
    // Removes the level and everything it grew, for the next case of a table.
    void Reset() {
        level->SetActive(false);  // stops the spawn task at once, so that no clone comes after the sweep
        for (auto* r : scene->GetRootObjects()) eng::Destroy(r);
        Step();
        Probe::Made().clear();
        log.Clear();
        level = world.CreateObject("Level");
        level->SetActive(false);
    }
    // The cross every test grows from: points up, right, down, left at one tile step.
    game::TilePrefab* Cross(const std::string& name = "Cross") {
        return TemplateTile(name, {{0, 8}, {8, 0}, {0, -8}, {-8, 0}});
    }
    game::TilePrefab* WithProbe(game::TilePrefab* t) {
        t->gameObject()->AddComponent<Probe>();
        return t;
    }
    std::vector<std::string> TileNames() const {
        std::vector<std::string> n;
        for (auto& t : tm->tiles) n.push_back(t ? t->gameObject()->name : "(gone)");
        return n;
    }

    eng::SceneObject* level = nullptr;
    eng::SceneObject* player = nullptr;
    game::TileDataManager* tm = nullptr;
    game::TileLoader* loader = nullptr;
    game::TileSpawner* sp = nullptr;
};

// The same small level reading the game's built content (tile sets, catalogues), loaded afresh for each test.
class ContentSpawnerTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        eng::Content::Get().Clear();
        eng::Content::Get().UseDefaultRoots();
    }
    void TearDown() override {
        eng::Content::Get().Clear();
        SpawnerTest::TearDown();
    }
};

}  // namespace mazetest
