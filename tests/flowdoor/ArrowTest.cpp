// The guide arrow: hidden until the door, the flash and its sound once, the usable-path rule, the view
// rectangle (its edge counts as outside), the waypoint walk, no move while visible, and the grid centre.
#include "DoorFixture.h"

using namespace doortest;

namespace {

class FlowDoorArrow : public DoorTest {
protected:
    // Player, camera and path finder at the origin, a spawner placing the door on the third tile, the arrow.
    void SetUp() override {
        DoorTest::SetUp();
        MakePlayer({0, 0});
        MakeCamera({0, 0});
        MakePathFinder();
        MakeSpawner(3);
        MakeArrow();
        Step();  // the arrow's Start hides it and measures the view
    }
    SceneObject* PlaceDoorByTiles(Vec2 at) {
        AddTile("Tile(Clone)", {-40, -40});
        AddTile("Tile(Clone)", {-48, -40});
        AddTile("Tile(Clone)", at);
        return Doors().empty() ? nullptr : Doors()[0]->gameObject();
    }
    // The door, with path requests spaced so far apart that only the first (delivered here) comes in.
    SceneObject* PlaceDoorQuietly(Vec2 at) {
        arrow->timeBeforeGenerateNextPath = 1000;
        SceneObject* d = PlaceDoorByTiles(at);
        Step();
        return d;
    }
    void SetPath(std::vector<Vec2> waypoints) {
        eng::PathResult p;
        p.waypoints = std::move(waypoints);
        arrow->path = p;
    }
    SceneObject* Arrow() { return arrow->gameObject(); }
    eng::SpriteRenderer* Sprite() { return Arrow()->GetComponent<eng::SpriteRenderer>(); }
    // The view half-extents around the player the arrow uses: half the view, less the indent.
    static constexpr float kViewW = kCameraSize * 1280 / 720 * 2, kViewH = kCameraSize * 2;  // 24.9 x 14
    static constexpr float kHalfW = kViewW / 2 - kArrowIndent, kHalfH = kViewH / 2 - kArrowIndent;  // 10.4, 5
};

TEST_F(FlowDoorArrow, HiddenUntilTheDoorAndThenFlashesWithItsSoundOnce) {
    EXPECT_FALSE(Arrow()->activeSelf());
    EXPECT_NEAR(arrow->screenSize.x, kViewW, 1e-4);
    EXPECT_NEAR(arrow->screenSize.y, kViewH, 1e-4);
    EXPECT_EQ(arrow->screenBoundsIndent, kArrowIndent);
    EXPECT_FLOAT_EQ(arrow->zPos, -10 + 0.3f + 0.01f);
    StepSeconds(1);
    auto* seeker = player->GetComponent<eng::PathRequester>();
    EXPECT_EQ(seeker->PendingCount(), 0u);
    EXPECT_FALSE(arrow->exitDoor);
    EXPECT_FALSE(arrow->path);

    SceneObject* door = PlaceDoorByTiles({30, 0});
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(Arrow()->activeSelf());
    EXPECT_EQ(arrow->exitDoor.Get(), door);
    EXPECT_TRUE(Arrow()->GetComponent<eng::Animator>()->GetBool("StartFlash"));
    auto* sound = Arrow()->GetComponent<eng::AudioSource>();
    EXPECT_EQ(sound->voiceCount(), 1);
    EXPECT_EQ(seeker->PendingCount(), 1u);  // the first request goes out at once
    StepSeconds(1);
    EXPECT_EQ(sound->voiceCount(), 1);
    EXPECT_TRUE(arrow->path);  // an open floor: the path reaches the door
    EXPECT_TRUE(arrow->HasUsablePath());
}

TEST_F(FlowDoorArrow, AsksForAPathEveryInterval) {
    arrow->timeBeforeGenerateNextPath = 0.25f;  // 8 frames
    PlaceDoorByTiles({30, 0});
    auto* seeker = player->GetComponent<eng::PathRequester>();
    std::vector<int> requestFrames;
    for (int i = 0; i < 32; ++i) {
        if (seeker->PendingCount() > 0) requestFrames.push_back(i);
        Step();
    }
    EXPECT_EQ(requestFrames, (std::vector<int>{0, 8, 16, 24}));
}

TEST_F(FlowDoorArrow, GridCentreRoundsHalvesToEven) {
    struct Case {
        Vec3 in;
        Vec2 out;
    } cases[] = {{{2.5f, 3.5f, 0}, {2, 4}}, {{-0.5f, -1.5f, 0}, {0, -2}}, {{0.49f, 7.51f, -9.69f}, {0, 8}}};
    for (const Case& c : cases) EXPECT_EQ(game::ExitDoorArrow::GridCenterFor(c.in), c.out);
    // The task recentres the grid on the arrow itself, not on the player.
    Sprite()->color.a = 1;  // visible: the arrow stays where it is put
    Arrow()->SetPosition({2.5f, -0.5f, 0});
    PlaceDoorByTiles({30, 0});
    EXPECT_EQ(pathFinder->gridCenter, Vec2(2, 0));
}

TEST_F(FlowDoorArrow, EdgeOfTheViewCountsAsOutside) {
    Teleport(player, {4, -2});
    struct Case {
        Vec2 point;
        bool inside;
    } cases[] = {{{4, -2}, true},
                 {{4 + kHalfW, -2}, false},
                 {{4 - kHalfW, -2}, false},
                 {{4, -2 + kHalfH}, false},
                 {{4, -2 - kHalfH}, false},
                 {{4 + kHalfW - 0.01f, -2 + kHalfH - 0.01f}, true},
                 {{4 - kHalfW + 0.01f, -2 - kHalfH + 0.01f}, true},
                 {{4 + kHalfW + 0.01f, -2}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(arrow->WayPointInCameraView(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST_F(FlowDoorArrow, AnIndentThatLeavesNoRectangleIsRefused) {
    struct Case {
        float indent, used;
    } cases[] = {{2, 2}, {6.99f, 6.99f}, {7, 0.2f * 7}, {8, 0.2f * 7}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::ExitDoorArrow::IndentFor({kViewW, kViewH}, c.indent), c.used) << c.indent;
    eng::LogCapture logs;
    MakeArrow()->screenBoundsIndent = 8;  // the old default: inside out for the levels' camera
    Step();
    EXPECT_FLOAT_EQ(arrow->screenBoundsIndent, 0.2f * 7);
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning), 1) << logs.Problems();
    EXPECT_TRUE(arrow->WayPointInCameraView(player->position().xy()));
}

TEST_F(FlowDoorArrow, PathIsUsableOnlyWhenItEndsNearTheDoor) {
    SceneObject* door = PlaceDoorByTiles({30, 0});
    ASSERT_NE(door, nullptr);
    struct Case {
        Vec2 last;
        bool usable;
    } cases[] = {
        {{30, 0}, true}, {{28.1f, 0}, true}, {{28, 0}, false}, {{30, 2}, false}, {{31.4f, 1.4f}, true}};
    for (const Case& c : cases) {
        SetPath({{20, 0}, {25, 0}, c.last});
        EXPECT_EQ(arrow->HasUsablePath(), c.usable) << c.last.x << "," << c.last.y;
        EXPECT_EQ(arrow->TargetPoint(), c.usable ? Vec2(20, 0) : Vec2(30, 0));
    }
    arrow->path.reset();
    EXPECT_EQ(arrow->TargetPoint(), Vec2(30, 0));
}

TEST_F(FlowDoorArrow, WalksToTheFirstWaypointOutsideButNeverToTheLast) {
    PlaceDoorByTiles({30, 0});
    struct Case {
        std::vector<Vec2> waypoints;
        Vec2 target;
    } cases[] = {
        {{{1, 0}, {5, 0}, {13, 0}, {20, 0}, {30, 0}}, {13, 0}},  // the first one outside
        {{{1, 0}, {2, 0}, {3, 0}, {30, 0}}, {3, 0}},  // all but the last inside: the second-to-last
        {{{1, 0}, {30, 0}}, {1, 0}},                  // two: the first
        {{{29, 0}}, {29, 0}},                         // one: the first
        {{{15, 0}, {2, 0}, {30, 0}}, {15, 0}},        // the walk stops at once
    };
    for (const Case& c : cases) {
        SetPath(c.waypoints);
        EXPECT_EQ(arrow->TargetPoint(), c.target) << c.waypoints.size();
    }
}

TEST_F(FlowDoorArrow, SitsOnATargetInsideTheClampAndPointsUpTheRest) {
    PlaceDoorQuietly({30, 0});
    // Inside the clamp rectangle: exactly on the target, atan2(0, 0) = 0, so the rotation is 270.
    SetPath({{1, 1}, {30, 0}});
    Step();
    EXPECT_EQ(Arrow()->position(), Vec3(1, 1, arrow->zPos));
    EXPECT_EQ(Z(Arrow()), 270.0f);
    // Beyond it: clamped to the rectangle around the camera, its local up pointing at the target.
    SetPath({{1, 0}, {30, 30}, {30, 1}});
    Step();
    EXPECT_EQ(Arrow()->position(), Vec3(kHalfW, kHalfH, arrow->zPos));
    const Vec2 want = Vec2(30 - kHalfW, 30 - kHalfH).Normalized();
    EXPECT_NEAR(Arrow()->up().x, want.x, 1e-5);
    EXPECT_NEAR(Arrow()->up().y, want.y, 1e-5);
    SetPath({{-40, -40}, {30, 0}});
    Step();
    EXPECT_EQ(Arrow()->position(), Vec3(-kHalfW, -kHalfH, arrow->zPos));
    // Without a usable path, straight at the door.
    arrow->path.reset();
    Step();
    EXPECT_EQ(Arrow()->position(), Vec3(kHalfW, 0, arrow->zPos));
    EXPECT_EQ(Z(Arrow()), 270.0f);
}

TEST_F(FlowDoorArrow, NoMoveWhileVisible) {
    PlaceDoorQuietly({30, 0});
    SetPath({{25, 0}, {30, 0}});
    Step();
    const Vec3 at = Arrow()->position();
    EXPECT_EQ(at, Vec3(kHalfW, 0, arrow->zPos));
    Sprite()->color.a = 0.5f;
    camera->gameObject()->SetPosition({0, -20, -10});
    Teleport(player, {0, -20});
    StepSeconds(0.5f);
    EXPECT_EQ(Arrow()->position(), at);
    Sprite()->color.a = 0.01f;  // at most 0.01 counts as transparent
    Step();
    EXPECT_EQ(Arrow()->position(), Vec3(kHalfW, -20 + kHalfH, arrow->zPos));
}

TEST_F(FlowDoorArrow, PathsAroundWallsLeadTheArrowAlongThem) {
    // A wall between the player and the door: the path goes round its lower end.
    MakeWall({10, 4}, {1, 30});
    SceneObject* door = PlaceDoorByTiles({20, 0});
    ASSERT_NE(door, nullptr);
    StepSeconds(0.5f);
    ASSERT_TRUE(arrow->HasUsablePath());
    EXPECT_LT(arrow->TargetPoint().y, -3.0f);
}

}  // namespace
