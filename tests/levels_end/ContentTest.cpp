// The authored content of the three levels: catalogues whose every template loads, pool tiles whose water is
// announced, gates whose barrier follows the animator, and The End played through: the code in the log, four
// notes spelling it, the computer opened with E, the code typed and the program leading to the ending.
#include <algorithm>
#include <set>

#include "LevelsEndFixture.h"
#include "levels/electrical/LVLElectricalStationGate.h"
#include "levels/theend/LVLTheEndComputerMenu.h"
#include "levels/theend/LVLTheEndComputerState.h"
#include "levels/theend/LVLTheEndNote.h"
#include "levels/theend/LVLTheEndNoteSpawner.h"
#include "levels/theend/LVLTheEndOverhangWall.h"
#include "levels/theend/PaperMaskMovement.h"
#include "maze/TileCollection.h"
#include "maze/TilePrefab.h"
#include "maze/TileTemplate.h"
#include "platform/app/Platform.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "player/PlayerMovement.h"
#include "support/MazeIntegrity.h"
#include "support/SpawnerFixture.h"

using namespace endtest;

namespace {

// The catalogues the three levels grow from.
const std::vector<const char*>& Catalogues() {
    // Built on the first call and shared by reference after that. The load test and the maze test
    // both loop over this list, so a catalogue added here comes under both.
    static const std::vector<const char*> paths = {"assets/levels/poolrooms/catalogue",
                                                   "assets/levels/electrical/catalogue",
                                                   "assets/tiles/theend/catalogue"};
    return paths;
}

// Works on the real assets and scenes, unlike LevelsEndTest, whose scenes start empty and whose
// objects are built in code.
class LevelsContent : public testsupport::WorldTest {
protected:
    void SetUp() override {
        game::RegisterAllTypes();
        eng::Time().fixedDeltaTime = kDt;
        // A fixed seed makes the random draws repeat from run to run, the code of The End among
        // them.
        eng::Random::InitState(5);
        eng::Content::Get().UseDefaultRoots();
        eng::EngineConfig cfg;
        cfg.video = eng::EngineConfig::Video::None;
        cfg.audio = false;
        eng::InstallPlatformModules(world, cfg);
        // A fatal failure here makes gtest skip the test body, so no test runs without its scenes
        // installed.
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));
    }
    // The result can be null, so callers assert on it before use and print the captured log as the
    // reason.
    const SceneObject* Template(const std::string& path) { return eng::Content::Get().Prefab(path, "test"); }
};

TEST_F(LevelsContent, CataloguesLoadWithEveryTemplate) {
    // Opened before the first load, so that whatever loading reports is counted at the end and
    // quoted by the asserts.
    eng::LogCapture logs;
    for (const char* path : Catalogues()) {
        SCOPED_TRACE(path);
        auto* c = eng::Content::Get().Load<game::TileCollection>(path);
        ASSERT_NE(c, nullptr) << logs.Problems();
        ASSERT_TRUE(c->firstTile && c->firstTile->tilePrefab);
        // A lower bound, so a catalogue can gain tiles without a change here.
        EXPECT_GE(c->tiles.size(), 7u);
        std::set<std::string> names;
        for (game::TileTemplate* t : c->tiles) {
            ASSERT_TRUE(t && t->tilePrefab);
            EXPECT_GT(t->spawnChance, 0);
            // insert() gives second == false for a name already in the set, so two entries with
            // one prefab name fail. The set starts empty for each catalogue, so two catalogues may
            // share a name.
            EXPECT_TRUE(names.insert(t->tilePrefab->gameObject()->name).second) << "each tile once";
        }
    }
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0) << logs.Problems();
}

TEST_F(LevelsContent, PoolTilesCarryAnnouncingWaterAndGateTilesAGate) {
    eng::LogCapture logs;
    // Exact counts, zeros included: twin_pools must hold two pools and no gate, gated_switch_room
    // two gates and no pool.
    struct Case {
        const char* path;
        size_t pools, gates;
    } cases[] = {{"levels/poolrooms/pool_straight", 1, 0},     {"levels/poolrooms/pool_crossing", 1, 0},
                 {"levels/poolrooms/twin_pools", 2, 0},        {"levels/poolrooms/bath_pool", 1, 0},
                 {"levels/electrical/gate_hall", 0, 1},        {"levels/electrical/gated_junction", 0, 1},
                 {"levels/electrical/gated_switch_room", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const SceneObject* t = Template(c.path);
        ASSERT_NE(t, nullptr) << logs.Problems();
        EXPECT_NE(t->GetComponent<game::TilePrefab>(), nullptr);
        auto pools = t->GetComponentsInChildren<game::LVLPoolroomPoolSpeed>(true);
        EXPECT_EQ(pools.size(), c.pools);
        for (auto* p : pools) {
            // The collider must sit on the pool speed component's own object. As a trigger it
            // reports who enters without stopping them.
            auto* area = p->GetComponent<eng::BoxCollider2D>();
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->isTrigger);
            EXPECT_EQ(p->gameObject()->layer, eng::Layers::NameToLayer("Water"));
        }
        EXPECT_EQ(t->GetComponentsInChildren<game::LVLElectricalStationGate>(true).size(), c.gates);
    }
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0) << logs.Problems();
}

TEST_F(LevelsContent, AClosedGateBlocksAndAnOpenOneLetsThrough) {
    eng::LogCapture logs;
    world.CreateScene("Gates");
    const SceneObject* t = Template("levels/electrical/gate");
    ASSERT_NE(t, nullptr) << logs.Problems();
    SceneObject* g = world.Instantiate(t, {0, 0, 0}, {0, 0, 0});
    auto* gate = g->GetComponent<game::LVLElectricalStationGate>();
    // Equal bounds leave the random wait no room, so the gate switches once a second. They are set
    // before the first step, while the gate has not yet run.
    gate->timeBtwnGateActivationBounds = {1, 1};
    SceneObject* barrier = g->Find("Barrier");
    ASSERT_NE(barrier, nullptr);
    Step(2);
    // The line runs from below to above the origin, where the gate was placed, and sees the Walls
    // layer alone. It is cast anew at each call, so it tells the state of that moment.
    auto blocked = [] {
        return bool(eng::Physics2D::Linecast({0, -2}, {0, 2},
                                             eng::LayerMask::Only(eng::Layers::NameToLayer("Walls"))));
    };
    // The active flag and the line are checked separately: the flag shows what the gate did to the
    // barrier, the line whether physics follows.
    EXPECT_TRUE(barrier->activeSelf());
    EXPECT_TRUE(blocked());
    // Two steps and 1.1 s make about 1.16 s, past the first switch at 1 s. The next stretch ends
    // near 2.26 s, past the second switch and well short of a third.
    StepSeconds(1.1f);
    EXPECT_TRUE(gate->isGateOpen);
    EXPECT_FALSE(barrier->activeSelf());
    EXPECT_FALSE(blocked());
    StepSeconds(1.1f);
    EXPECT_FALSE(gate->isGateOpen);
    EXPECT_TRUE(blocked());
    EXPECT_EQ(logs.Count(eng::LogLevel::Error) + logs.Count(eng::LogLevel::Warning), 0) << logs.Problems();
}

TEST_F(LevelsContent, TheEndPlaysThroughTheComputer) {
    eng::LogCapture logs;
    ASSERT_NE(world.Scenes().LoadSceneNow("The End"), nullptr) << logs.Problems();
    Step(3);
    const int code = game::LVLTheEndPasswordGenerator::Run().password;
    // At least four digits are needed, because digits[0] to digits[3] are read below.
    ASSERT_GE(code, 1000);
    // Looks for the whole line among all entries, for example "Password Generated: 4821". The
    // capture has to be open before the scene loads, since the code is drawn by the time the steps
    // end.
    EXPECT_TRUE(std::any_of(logs.entries.begin(), logs.entries.end(), [&](const auto& e) {
        return e.text == "Password Generated: " + std::to_string(code);
    }));

    std::vector<game::LVLTheEndNote*> notes = world.FindObjectsOfType<game::LVLTheEndNote>();
    ASSERT_EQ(notes.size(), 4u);
    // The order in which the world finds the notes is not relied on; the note number sets the
    // reading order.
    std::sort(notes.begin(), notes.end(), [](auto* a, auto* b) { return a->noteNumber < b->noteNumber; });
    std::string spelled;
    for (auto* n : notes) spelled += n->NoteText();
    const std::string digits = std::to_string(code);
    // Code 4821 must read "A-4B-8C-2D-1". The first piece is made a std::string because a bare
    // literal plus a char would move a pointer instead of joining text.
    EXPECT_EQ(spelled,
              std::string("A-") + digits[0] + "B-" + digits[1] + "C-" + digits[2] + "D-" + digits[3]);

    auto* mask = world.FindObjectOfType<game::PaperMaskMovement>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->RoamingPoints().size(), 8u);
    // The count alone would also accept eight empty references.
    for (auto& p : mask->RoamingPoints()) EXPECT_TRUE(p);
    auto* menu = world.FindObjectOfType<game::LVLTheEndComputerMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(mask->computerUI.Get(), menu->menu.Get());
    EXPECT_EQ(world.FindObjectsOfType<game::LVLTheEndOverhangWall>().size(), 9u) << "the library's shelves";
    // Switched off rather than destroyed, since playerInComputerUI() is still asked below.
    mask->gameObject()->SetActive(false);  // the walk-through is about the computer

    auto* computer = world.FindObjectOfType<game::LVLTheEndComputerState>();
    SceneObject* player = world.FindObjectOfType<game::PlayerMovement>()->gameObject();
    auto* joystick = world.FindObjectOfType<eng::OnScreenJoystick>(true);
    ASSERT_TRUE(computer && player && joystick);
    player->SetPosition(computer->gameObject()->position() + eng::Vec3(0, -2, 0));
    // Hands the new position to physics before the steps that must notice the player beside the
    // computer. E is pressed only once the Highlight state is confirmed.
    eng::Physics2D::SyncTransforms();
    Step(2);
    ASSERT_EQ(computer->CurrentState(), game::LVLTheEndComputerState::ComputerState::Highlight);
    eng::Input::InjectKeyDown(eng::Key::E);
    Step(2);
    eng::Input::InjectKeyUp(eng::Key::E);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_FALSE(joystick->gameObject()->activeSelf());
    EXPECT_TRUE(mask->playerInComputerUI());

    ASSERT_EQ(menu->numberInputs.size(), 4u);
    // Only the first field is selected by hand. The digits can reach the other three only if the
    // focus moves on by itself after each one.
    menu->numberInputs[0]->Select();
    Step();
    // One character per step, so that each digit is handled before the next arrives.
    for (char d : digits) {
        eng::Input::InjectText(std::string(1, d));
        Step();
    }
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(menu->numberInputs[i]->text, std::string(1, digits[i]));
    menu->passwordMenu->Find("Submit")->GetComponent<eng::Button>()->Click();
    Step();
    // The right code must have opened this panel before its Run button is pressed.
    ASSERT_TRUE(menu->h97menu->activeSelf());
    menu->h97menu->Find("Run")->GetComponent<eng::Button>()->Click();
    // Leaves time for the switch to the ending. Objects of The End found above are not touched
    // after this point.
    StepSeconds(5);
    ASSERT_NE(world.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(world.Scenes().GetActiveScene()->name, "Ending");
    EXPECT_EQ(logs.Count(eng::LogLevel::Error) + logs.Count(eng::LogLevel::Warning), 0) << logs.Problems();
}

}  // namespace

// The catalogues grown in a small world of the game's own types: sound mazes, the added water and gates
// included, and The End's library as the first tile.
class LevelsContentMaze : public mazetest::ContentSpawnerTest {
protected:
    // The water signals are reached through static functions and so outlast a test's world. They
    // are emptied before the base class takes its part down.
    void TearDown() override {
        game::WaterSignals::SlowDown().Clear();
        game::WaterSignals::SpeedUp().Clear();
        ContentSpawnerTest::TearDown();
    }
};

TEST_F(LevelsContentMaze, TileSetsGrowSoundMazes) {
    for (const char* path : Catalogues()) {
        auto* catalogue = eng::Content::Get().Load<game::TileCollection>(path);
        ASSERT_NE(catalogue, nullptr) << path;
        for (uint64_t seed : {3u, 11u}) {
            SCOPED_TRACE(testing::Message() << path << ", seed " << seed);
            // Seeded before Build, so a failing maze can be grown again from the seed in the
            // trace.
            eng::Random::InitState(seed);
            Build(catalogue, true, false);  // no restarter: a maze that closed itself stays small and fails
            // 960 steps, which is 30 s at 32 steps a second, for the maze to grow.
            Step(32 * 30);
            EXPECT_GT(tm->tiles.size(), 100u);
            // Each problem becomes a failure of its own, so one run lists them all instead of
            // stopping at the first.
            for (auto& p : mazetest::MazeProblems(*tm, 8, mazetest::kTiles, mazetest::kWalls))
                ADD_FAILURE() << p;
            for (auto& e : log.entries)
                if (e.level != eng::LogLevel::Info) ADD_FAILURE() << e.text;
            // Clears the grown maze before the next seed or catalogue builds its own.
            Reset();
        }
    }
}
