// Every level started directly (the command line's --scene) can be walked with the keyboard at once, as it
// can when the game reaches it in play.
#include "platform/core/SceneObject.h"
#include "platform/input/OnScreenJoystick.h"
#include "player/PlayerMovement.h"
#include "support/LevelWorld.h"

namespace {

class PlayerLevelStart : public leveltest::LevelWorld {};

TEST_F(PlayerLevelStart, EveryLevelStartedDirectlyWalksWithTheKeyboard) {
    const struct Direction {
        eng::Key key;
        eng::Vec2 way;
    } directions[] = {
        {eng::Key::D, {1, 0}}, {eng::Key::A, {-1, 0}}, {eng::Key::W, {0, 1}}, {eng::Key::S, {0, -1}}};
    for (int index = 1; index <= 8; ++index) {
        Install();
        const std::string scene = world.Scenes().BuildList()[size_t(index)].name;
        SCOPED_TRACE(scene);
        ASSERT_NE(world.Scenes().LoadSceneNow(index), nullptr) << log.Problems();
        Step(2);
        float farthest = 0;
        for (const Direction& d : directions) {
            // Found again each time: a level that restarts its maze reloads itself.
            auto* pm = world.FindObjectOfType<game::PlayerMovement>();
            ASSERT_NE(pm, nullptr);
            ASSERT_TRUE(pm->joystick) << "the player found no joystick at its start";
            eng::Ref<game::PlayerMovement> player = pm;
            const eng::Vec2 from = pm->gameObject()->position().xy();
            eng::Input::InjectKeyDown(d.key);
            Step(2);
            if (!player) continue;
            EXPECT_EQ(pm->Movement(), d.way);
            Step(14);
            eng::Input::InjectKeyUp(d.key);
            Step(2);
            if (player)
                farthest =
                    std::max(farthest, eng::Vec2::Dot(pm->gameObject()->position().xy() - from, d.way));
        }
        EXPECT_GT(farthest, 1.0f) << "the player did not move in any direction";
    }
}

}  // namespace
