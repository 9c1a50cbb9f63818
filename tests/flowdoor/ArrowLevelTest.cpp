// The guide arrow in Yellow Halls as the level authors it (its camera, the arrow prefab, the maze): with the
// door out of sight, the arrow sits at the edge of the screen and points along the way to the door.
#include <cmath>

#include "flow/ExitDoor.h"
#include "flow/ExitDoorArrow.h"
#include "flow/ExitDoorSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"
#include "support/LevelWorld.h"

namespace {

class FlowDoorArrowInALevel : public leveltest::LevelWorld {};

TEST_F(FlowDoorArrowInALevel, SitsAtTheScreensEdgePointingTowardsTheDoor) {
    Install(true);
    ASSERT_NE(Load("Yellow Halls", 6), nullptr);
    auto* spawner = world.FindObjectOfType<game::ExitDoorSpawner>();
    auto* arrow = world.FindObjectOfType<game::ExitDoorArrow>(true);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(spawner && arrow && cam);
    spawner->tilesUntilDoorSpawns = 60;  // soon, and well out of sight of the player at the start
    ASSERT_TRUE(StepUntil([&] { return spawner->SpawnedDoor() != nullptr; }, 30)) << "no door";

    // The view is the camera's own: its whole width and height, the arrow's indent inside them.
    const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
    EXPECT_NEAR(arrow->screenSize.x, 2 * halfW, 1e-3);
    EXPECT_NEAR(arrow->screenSize.y, 2 * halfH, 1e-3);
    const float m = arrow->screenBoundsIndent;
    ASSERT_LT(m, halfH) << "the rectangle must not turn inside out";
    eng::SceneObject* player = world.FindObjectOfType<game::PlayerMovement>()->gameObject();
    EXPECT_TRUE(arrow->WayPointInCameraView(player->position().xy())) << "the player is in view";
    const eng::Vec2 door = spawner->SpawnedDoor()->position().xy();
    ASSERT_FALSE(arrow->WayPointInCameraView(door)) << "a door out of sight";

    // After the flash's first transparent phase, with a path; then shown.
    auto* sprite = arrow->gameObject()->GetComponentInChildren<eng::SpriteRenderer>(true);
    StepSeconds(1.5f);
    ASSERT_TRUE(arrow->HasUsablePath()) << "a path to the door";
    ASSERT_TRUE(StepUntil([&] { return sprite->color.a > 0.95f; }, 2));

    const eng::Vec2 c = cam->gameObject()->position().xy();
    const eng::Vec2 at = arrow->gameObject()->position().xy();
    const eng::Vec2 target = arrow->TargetPoint();
    EXPECT_FALSE(arrow->WayPointInCameraView(target)) << "aims at the way beyond the view";
    // On the rectangle's edge, inside the screen.
    const float dx = std::fabs(at.x - c.x), dy = std::fabs(at.y - c.y);
    EXPECT_LE(dx, halfW - m + 0.01f);
    EXPECT_LE(dy, halfH - m + 0.01f);
    EXPECT_TRUE(std::fabs(dx - (halfW - m)) < 0.3f || std::fabs(dy - (halfH - m)) < 0.3f)
        << "at " << at.x << "," << at.y << " around " << c.x << "," << c.y;
    // Its up points at the target, and so roughly towards the door.
    const eng::Vec3 up = arrow->gameObject()->up();
    const eng::Vec2 want = (target - at).Normalized();
    EXPECT_GT(up.x * want.x + up.y * want.y, 0.98f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << log.Problems();
    Screenshot("arrow_at_edge");
}

}  // namespace
