#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "support/WorldTest.h"

using namespace eng;

namespace {

class PlatformParticles : public testsupport::WorldTest {
protected:
    ParticleSystem* Make(bool loop, float rate, int burst, float life = 0.5f) {
        auto* o = world.CreateObject("Sparks");
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->loop = loop;
        p->rateOverTime = rate;
        p->burstCount = burst;
        p->duration = 1;
        p->lifetime = {life, life};
        return p;
    }
    Scene* scene = world.CreateScene("Test");
};

TEST_F(PlatformParticles, BurstLivesItsLifetimeAndStopsPlaying) {
    auto* p = Make(false, 0, 12);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 12u);
    Step(15);  // 0.47 s: still alive
    EXPECT_EQ(p->particleCount(), 12u);
    Step(2);  // past 0.5 s
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(p->isPlaying());  // the cycle lasts a second
    Step(16);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isAlive());
}

TEST_F(PlatformParticles, RateOverTimeAndLoopingBursts) {
    struct Case {
        bool loop;
        float rate;
        int burst;
        int frames;
        size_t emitted;
    } cases[] = {
        {false, 32, 0, 16, 16},  // half a second at 32 per second
        {false, 32, 0, 64, 32},  // the cycle ends after one second
        {true, 0, 5, 16, 5},     // first burst
        {true, 0, 5, 40, 10},    // second cycle's burst at 1 s
        {true, 10, 2, 64, 2 + 10 + 2 + 10 + 2},
    };
    for (auto& k : cases) {
        auto* p = Make(k.loop, k.rate, k.burst, 100);
        p->Play();
        Step(k.frames);
        EXPECT_EQ(p->particleCount(), k.emitted)
            << "loop " << k.loop << " rate " << k.rate << " frames " << k.frames;
        Destroy(p->gameObject());
        Step();
    }
}

TEST_F(PlatformParticles, StopEndsEmissionButLetsParticlesLive) {
    auto* p = Make(true, 32, 0, 0.25f);
    p->Play();
    Step(8);
    size_t n = p->particleCount();
    EXPECT_GT(n, 0u);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isAlive());
    Step();
    EXPECT_LE(p->particleCount(), n);
    Step(8);
    EXPECT_EQ(p->particleCount(), 0u);
    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 3u);
}

TEST_F(PlatformParticles, DestroyWhenDoneRemovesAClonedEffect) {
    auto* tpl = Make(false, 0, 8, 0.25f);
    tpl->playOnAwake = true;
    tpl->destroyWhenDone = true;
    tpl->gameObject()->SetActive(false);
    SceneObject* fx = world.Instantiate(tpl->gameObject(), {2, 2, 0}, {0, 0, 0});
    fx->SetActive(true);
    auto* p = fx->GetComponent<ParticleSystem>();
    EXPECT_FALSE(p->isPlaying());  // plays from the next frame on
    Step();
    EXPECT_TRUE(p->isPlaying());
    ASSERT_EQ(p->particleCount(), 8u);
    Vec2 first = p->particles()[0].pos - p->particles()[0].vel * (1.0f / 32);
    EXPECT_NEAR(first.x, 2, 1e-4f);  // world space: emitted where the clone is
    EXPECT_NEAR(first.y, 2, 1e-4f);
    Ref<SceneObject> ref = fx;
    Step(30);
    EXPECT_TRUE(ref);  // the cycle is not over yet
    Step(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(tpl->gameObject());  // the template stays
}

TEST_F(PlatformParticles, MovesWithSpeedDirectionAndGravity) {
    auto* p = Make(false, 0, 1, 10);
    p->startSpeed = {2, 2};
    p->spreadAngle = 0;
    p->direction = {1, 0};
    p->gravity = {0, -4};
    p->gameObject()->SetEulerAngles({0, 0, 90});  // turned: +x becomes +y
    p->Play();
    Step(32);
    Vec2 pos = p->particles()[0].pos;
    EXPECT_NEAR(pos.x, 0, 1e-3f);
    EXPECT_NEAR(pos.y, 2 - 2, 0.15f);  // 2 up, about 2 down by gravity over a second
}

}  // namespace

// A looping system far outside the main camera's view is not simulated, and is run ahead once it is near; a
// one-off effect out there still runs and ends on time.
TEST_F(PlatformParticles, FarLoopingSystemsDozeAndCatchUp) {
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 7;
    auto* far = Make(true, 32, 0, 0.5f);
    far->gameObject()->SetPosition({500, 0, 0});
    far->Play();
    auto* oneOff = Make(false, 0, 8, 0.25f);
    oneOff->gameObject()->SetPosition({500, 10, 0});
    oneOff->destroyWhenDone = true;
    oneOff->Play();
    Ref<SceneObject> effect = oneOff->gameObject();
    Step(64);
    EXPECT_EQ(far->particleCount(), 0u);
    EXPECT_TRUE(far->isPlaying());
    EXPECT_FALSE(effect);  // ended after its second, as anywhere
    cam->SetPosition({498, 0, -10});
    Step();
    // A particle life (0.5 s at 32 a second) run ahead, then this frame.
    EXPECT_NEAR(double(far->particleCount()), 16.0, 2.0);
}
