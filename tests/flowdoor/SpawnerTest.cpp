// The exit door spawner: the threshold, the certain-tiles rule, one door per level, and who hears of it.
#include "DoorFixture.h"

using namespace doortest;

namespace {

// Registers tiles one after another and checks at which tile count the exit door appears, where it
// stands and who is told. Spawner() has to run before the first tile, because it makes the spawner
// and subscribes the recorder; Grow() or AddTile() then drives it. Outcomes are read from `heard`,
// from the doors in the world and from the run report. The two parameterised suites build on the
// same fixture, so they share its recorder.
class FlowDoorSpawner : public DoorTest {
protected:
    // A spawner whose announcements are recorded in `heard` (the tile count at each).
    void Spawner(float threshold) {
        MakeSpawner(threshold);
        spawner->ExitDoorSpawned.Subscribe([this](SceneObject*) { heard.push_back(int(tdm->tiles.size())); });
    }
    // Adds tiles named `names[i]` (cycling) until `count` are registered.
    void Grow(int count, const std::vector<std::string>& names = {"YH Straight(Clone)"}) {
        // `count` is a total, not an amount to add: Grow(10) then Grow(14) adds four tiles. Tile n
        // stands at x = (n - 1) * 8.
        for (int i = int(Registry()->tiles.size()); i < count; ++i)
            AddTile(names[size_t(i) % names.size()], {float(i) * 8.0f, 0});
    }
    std::vector<int> heard;
};

struct ThresholdCase {
    float threshold;
    int firstDoorTile;
};

class FlowDoorThreshold : public FlowDoorSpawner, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(FlowDoorThreshold, FirstTileAtOrAboveTheThresholdGetsTheDoor) {
    const ThresholdCase c = GetParam();
    Spawner(c.threshold);
    // Stops one tile short; where the door is due at tile 1 this is Grow(0), which adds nothing.
    Grow(c.firstDoorTile - 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Doors().empty());
    Grow(c.firstDoorTile + 3);
    EXPECT_EQ(heard, std::vector<int>{c.firstDoorTile});
    ASSERT_EQ(Doors().size(), 1u);
    EXPECT_EQ(eng::RunReport::Get().SceneValue("doorAtTile"), std::to_string(c.firstDoorTile));
}

// The threshold must not be rounded down: 10.5 is first reached by tile 11, and 2.0001 by tile 3,
// not 2. A threshold of 0 still needs a tile to act on, so its door comes at tile 1.
INSTANTIATE_TEST_SUITE_P(Cases, FlowDoorThreshold,
                         ::testing::Values(ThresholdCase{960, 960}, ThresholdCase{10.5f, 11},
                                           ThresholdCase{1, 1}, ThresholdCase{0, 1},
                                           ThresholdCase{2.0001f, 3}));

TEST_F(FlowDoorSpawner, DoorTakesTheTilesPlaceAndTurnAsARootObject) {
    Spawner(3);
    AddTile("A(Clone)", {8, 0});
    AddTile("B(Clone)", {16, 0});
    SceneObject* parent = world.CreateObject("Chunk");
    // This tile meets the threshold of 3. Its position and turn differ from the earlier tiles', so
    // a door placed at one of those would fail.
    game::TilePrefab* third = AddTile("C(Clone)", {16, 8}, 270);
    third->gameObject()->SetParent(parent);
    ASSERT_EQ(Doors().size(), 1u);
    SceneObject* door = Doors()[0]->gameObject();
    EXPECT_EQ(door->Parent(), nullptr);
    EXPECT_EQ(door->name, "Exit Door(Clone)");
    EXPECT_EQ(door->position(), Vec3(16, 8, 0));
    EXPECT_EQ(door->eulerAngles().z, 270.0f);
    EXPECT_EQ(spawner->SpawnedDoor(), door);
    EXPECT_FALSE(spawner->enabled());
}

struct CertainCase {
    const char* what;
    std::vector<std::string> listed;  // template names of possibleTiles
    std::vector<std::string> tiles;   // names of the tiles added, in order
    int doorAt;                       // 1-based tile that gets the door, 0 for none
};

class FlowDoorCertainTiles : public FlowDoorSpawner, public ::testing::WithParamInterface<CertainCase> {};

TEST_P(FlowDoorCertainTiles, OnlyMatchingTilesAtOrAboveTheThreshold) {
    const CertainCase& c = GetParam();
    Spawner(3);
    spawner->spawnOnCertainTiles = true;
    spawner->possibleTiles = Catalogue(c.listed);
    for (size_t i = 0; i < c.tiles.size(); ++i) AddTile(c.tiles[i], {float(i) * 8.0f, 0});
    if (c.doorAt == 0) {
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(Doors().empty());
    } else {
        EXPECT_EQ(heard, std::vector<int>{c.doorAt});
        ASSERT_EQ(Doors().size(), 1u);
        EXPECT_EQ(Doors()[0]->position().x, float(c.doorAt - 1) * 8.0f);
    }
}

// The tile must pass both tests at once. In the first case tile 1 has the right name but the count
// is below 3, tiles 3 and 4 reach the count with the wrong name, and tile 5 passes both.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowDoorCertainTiles,
    ::testing::Values(
        CertainCase{"a match before the threshold waits for the next match",
                    {"Room"},
                    {"Room(Clone)", "Hall(Clone)", "Hall(Clone)", "Hall(Clone)", "Room(Clone)"},
                    5},
        CertainCase{
            "the first match at the threshold", {"Room"}, {"Hall(Clone)", "Hall(Clone)", "Room(Clone)"}, 3},
        CertainCase{"a listed name inside a longer one matches", {"Room"}, {"A", "B", "BigRoom(Clone)"}, 3},
        CertainCase{"any listed template", {"Nook", "Bend"}, {"A", "B", "C", "Bend(Clone)"}, 4},
        CertainCase{"case-sensitive", {"room"}, {"A", "B", "Room(Clone)", "BigRoom(Clone)"}, 0},
        CertainCase{"an empty list never matches", {}, {"A", "B", "Room(Clone)"}, 0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "case-sensitive" becomes
        // "case_sensitive".
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(FlowDoorSpawner, OneDoorPerLevelAndALateListenerNeverHears) {
    Spawner(5);
    Grow(5);
    ASSERT_EQ(heard, std::vector<int>{5});
    int late = 0;
    spawner->ExitDoorSpawned.Subscribe([&](SceneObject*) { ++late; });
    Grow(40);
    Step();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(heard, std::vector<int>{5});
    EXPECT_EQ(Doors().size(), 1u);
    EXPECT_EQ(eng::RunReport::Get().SceneValue("doorAtTile"), "5");
}

TEST_F(FlowDoorSpawner, ADisabledSpawnerPlacesNothing) {
    Spawner(2);
    spawner->SetEnabled(false);
    Grow(10);
    EXPECT_TRUE(Doors().empty());
}

TEST_F(FlowDoorSpawner, MissingTemplateIsReportedOnceAndPlacesNothing) {
    Spawner(2);
    spawner->exitDoor = nullptr;
    eng::LogCapture logs;
    Grow(10);
    EXPECT_TRUE(Doors().empty());
    // Tiles 2 to 10 all meet the threshold, which gives nine chances to log, yet one error is
    // expected.
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 1);
}

}  // namespace
