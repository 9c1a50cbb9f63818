// Footsteps in Yellow Halls as the level authors the player: walking at the normal speed sounds a footstep at
// once and then one every authored interval; standing sounds none.
#include <algorithm>
#include <vector>

#include "audio/AudioManager.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerGraphics.h"
#include "player/PlayerMovement.h"
#include "support/LevelWorld.h"

namespace {

class PlayerFootstepsInALevel : public leveltest::LevelWorld {
protected:
    static constexpr const char* kFootsteps = "YellowHalls_Player_Footsteps";
    // Each play of the footsteps is told by the catalogue once the sound is taken out of it.
    int Footsteps() const {
        return log.Count(eng::LogLevel::Warning, std::string("Sound: ") + kFootsteps + " not found!");
    }
    // The free run from `from` along `way` for a body of the player's width, up to `limit`.
    static float FreeRun(eng::Vec2 from, eng::Vec2 way, float limit) {
        const eng::LayerMask walls = eng::LayerMask::Only(eng::Layers::NameToLayer("Walls"));
        const eng::Vec2 side{-way.y, way.x};
        float run = limit;
        for (float offset : {-0.45f, 0.0f, 0.45f})
            if (auto hit = eng::Physics2D::Raycast(from + side * offset, way, limit, walls))
                run = std::min(run, eng::Vec2::Distance(from + side * offset, hit.point));
        return run;
    }
};

TEST_F(PlayerFootstepsInALevel, WalkingSoundsFootstepsAtTheAuthoredIntervalAndStandingNone) {
    ASSERT_NE(Load("Yellow Halls", 2), nullptr);
    StepSeconds(1);
    auto* am = world.FindObjectOfType<game::AudioManager>();
    auto* graphics = world.FindObjectOfType<game::PlayerGraphics>();
    ASSERT_TRUE(am && graphics);
    const size_t before = am->sounds.size();
    std::erase_if(am->sounds, [](const game::Sound& s) { return s.name == kFootsteps; });
    ASSERT_EQ(am->sounds.size(), before - 1) << "the level has its footsteps";
    const eng::FloatRange interval = graphics->startTimeBtwnFootsteps;
    const float speed = graphics->pm->StartSpeed();

    StepSeconds(3);
    EXPECT_EQ(Footsteps(), 0) << "standing";

    // Along the longest free run from the start tile.
    const struct Way {
        eng::Key key;
        eng::Vec2 way;
    } ways[] = {{eng::Key::D, {1, 0}}, {eng::Key::A, {-1, 0}}, {eng::Key::W, {0, 1}}, {eng::Key::S, {0, -1}}};
    const eng::Vec2 at = graphics->gameObject()->position().xy();
    const Way* best = &ways[0];
    for (const Way& w : ways)
        if (FreeRun(at, w.way, 20) > FreeRun(at, best->way, 20)) best = &w;
    const float run = FreeRun(at, best->way, 20) - 1;
    ASSERT_GT(run, speed * 2 * interval.max) << "room for three footsteps";

    std::vector<double> times;
    eng::Input::InjectKeyDown(best->key);
    const double from = eng::Time().time;
    while (eng::Time().time - from < run / speed) {
        const int n = Footsteps();
        Step();
        if (Footsteps() > n) times.push_back(eng::Time().time);
    }
    eng::Input::InjectKeyUp(best->key);
    ASSERT_GE(times.size(), 3u);
    EXPECT_LT(times[0] - from, 0.1) << "the first step sounds at once";
    const double slack = eng::Time().fixedDeltaTime * 2 + kDt;  // the countdown's last step and the frame
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], interval.min - slack) << i;
        EXPECT_LE(times[i] - times[i - 1], interval.max + slack) << i;
    }

    const int walked = Footsteps();
    StepSeconds(2);
    EXPECT_EQ(Footsteps(), walked) << "standing again";
}

}  // namespace
