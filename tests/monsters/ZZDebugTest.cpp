/*
 * Runs one scene without video or audio for three simulated minutes and prints where its monsters
 * are and what they are doing. It is a trace to read rather than a check: the assertions cover
 * only installing and loading the scene. Setup is ordered, with types registered and content roots
 * set before the scene is loaded by name.
 */
#include "MonstersFixture.h"
#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Random.h"
#include "monsters/MonsterSpawner.h"
using namespace montest;
TEST(ZZDebug, Run) {
    eng::Time::Reset();
    eng::Random::InitState(1);
    game::RegisterAllTypes();
    eng::Content::Get().UseDefaultRoots("/tmp/moncontent");
    eng::World world;
    eng::EngineConfig cfg; cfg.video = eng::EngineConfig::Video::None; cfg.audio = false;
    world.AddModule(eng::CreatePhysicsModule(cfg));
    ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));
    ASSERT_NE(world.Scenes().LoadSceneNow("Yellow Halls"), nullptr);
    int deaths = 0;
    // At 32 frames a second this is 5760 frames, or 180 s.
    for (int f = 0; f < 32 * 180; ++f) {
        world.Frame(1.0f / 32);
        if (game::DeathManager::jumpscareIsPlaying && f % 32 == 0) { ++deaths; }
        // Frames 0, 64, 128 and so on get through, one report per 2 s.
        if (f % 64 != 0) continue;
        auto* pm = eng::FindObjectOfType<game::PlayerMovement>();
        if (!pm) continue;
        for (auto* mm : eng::FindObjectsOfType<game::MonsterMovement>()) {
            auto p = mm->gameObject()->position();
            auto* s = mm->CurrentStats();
            std::printf("t=%5.1f %s pos(%.1f,%.1f) d=%.1f close=%d stats=%s path=%d wp=%d/%zu v=%.2f\n", eng::Time::time,
                mm->gameObject()->name.c_str(), p.x, p.y, eng::Vec3::Distance(p, pm->gameObject()->position()),
                mm->MC()->IsClose(), s->path.c_str(), mm->path.value.has_value(), mm->currentWaypoint,
                mm->path.value ? mm->path.value->waypoints.size() : 0, mm->rb->velocity().Magnitude());
        }
    }
}
