// Monster graphics: the pose by velocity, footsteps, the start (facing down, the ambience fading in), pool
// water, and bumping into pushable obstacles.
#include "monsters/MonsterGraphics.h"
#include "platform/render/Sprite.h"
#include "support/MonstersFixture.h"

using namespace montest;
using game::MonsterGraphics;

namespace {

// Checks what the graphics component shows and plays on a monster cloned from a template that
// SetUp builds. SetUp gives the template four pose sprites, a looping hum, footsteps, a bump sound
// and two effect templates. A test then sets a velocity, calls the water methods or puts a box in
// the way, and reads back the sprite, the sounds and the cloned effects. The fixture keeps the
// sprites and clips alive, because the components get bare pointers to them. The pose tests run
// one frame before they set anything, since the component's start picks a pose of its own.
class MonstersGraphics : public MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        MakePlayer({50, 50});
        for (game::MonsterStats* s : stats.All()) {
            s->speed = 0;
            s->linearDrag = 0;  // velocities set by the tests stay as they are
        }
        // Each pose is a separate sprite because Pose() tells them apart by address. Their order
        // must match the kUp, kRight, kDown and kLeft indices.
        for (int i = 0; i < 4; ++i) {
            sprites.push_back(
                eng::Sprite::FromPixels(1, 1, {255, 255, 255, 255}, "pose" + std::to_string(i)));
            poses.push_back(sprites.back().get());
        }
        audio = MakeAudioManager({"LVLPoolrooms_Splash"});
        // One second of silence: long enough for a started bump sound to be still playing when the
        // test looks.
        clips.push_back(eng::AudioClip::Create("hum", std::vector<float>(size_t(eng::kAudioSampleRate)), 1));
        splash = Effect("Splash");
        puff = Effect("Puff");

        SceneObject* tmpl = MonsterTemplate("Smiler");
        tmpl->AddComponent<eng::SpriteRenderer>();
        auto* hum = tmpl->AddComponent<eng::AudioSource>();
        hum->clip = clips.back().get();
        hum->loop = true;
        hum->volume = 0.5f;
        auto* g = tmpl->AddComponent<MonsterGraphics>();
        g->playerPoses = poses;
        g->ambienceFadeInCurve = eng::Curve::Linear(0, 0, 0.5f, 1);
        g->splashParticles = splash;
        g->pushableObstacleParticle = puff;
        auto steps = std::make_unique<SceneObject>("Footsteps");
        auto* fp = steps->AddComponent<eng::ParticleSystem>();
        // Off at first, so a playing system means that the graphics or the test itself started it.
        fp->playOnAwake = false;
        g->footstepParticles = fp;
        auto bump = std::make_unique<SceneObject>("Bump");
        auto* bumpSource = bump->AddComponent<eng::AudioSource>();
        bumpSource->clip = clips.back().get();
        // A sound that started on waking would break the plain wall case, which expects silence.
        bumpSource->playOnAwake = false;
        g->collidedWithPushableObstacleSFX = bumpSource;
        // The children must be in place before Spawn, so that the clone gets its own; the bump
        // test finds "Bump" by name under the clone.
        tmpl->AdoptChild(std::move(steps));
        tmpl->AdoptChild(std::move(bump));
        monster = Spawn(tmpl, {0, 0});
        graphics = monster->GetComponent<MonsterGraphics>();
        body = monster->GetComponent<eng::Rigidbody2D>();
    }
    SceneObject* Effect(const std::string& name) {
        templates.push_back(std::make_unique<SceneObject>(name));
        return templates.back().get();
    }
    // Gives -1 for a sprite outside the set, which equals no expected pose, so a missing or
    // foreign sprite fails the check.
    int Pose() const {
        for (int i = 0; i < 4; ++i)
            if (graphics->sr->sprite == poses[size_t(i)]) return i;
        return -1;
    }
    // Looks only at root objects and at the full name: "Splash(Clone)" counts spawned effects and
    // not the template "Splash".
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& r : scene->RootObjects()) n += r->name == name;
        return n;
    }

    std::vector<std::unique_ptr<eng::Sprite>> sprites;
    std::vector<eng::Sprite*> poses;
    game::AudioManager* audio = nullptr;
    SceneObject* splash = nullptr;
    SceneObject* puff = nullptr;
    SceneObject* monster = nullptr;
    MonsterGraphics* graphics = nullptr;
    eng::Rigidbody2D* body = nullptr;
};

struct PoseCase {
    const char* name;
    // The pose shown before the velocity is set; it differs from the expected one unless the case
    // is about keeping it.
    int before;
    Vec2 velocity;
    bool footstepsBefore;
    int pose;
    bool footsteps;
};
void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersGraphicsPose : public MonstersGraphics, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(MonstersGraphicsPose, VelocityPicksThePoseAndTheFootsteps) {
    const PoseCase& c = GetParam();
    Step();
    // Set after the first frame, which turns the monster to face down and would overwrite it.
    graphics->sr->sprite = poses[size_t(c.before)];
    if (c.footstepsBefore) graphics->footstepParticles->Play();
    body->SetVelocity(c.velocity);
    Step();
    EXPECT_EQ(Pose(), c.pose);
    EXPECT_EQ(graphics->footstepParticles->isPlaying(), c.footsteps);
}

// Indices into the poses built by SetUp.
constexpr int kUp = MonsterGraphics::kUp, kRight = MonsterGraphics::kRight, kDown = MonsterGraphics::kDown,
              kLeft = MonsterGraphics::kLeft;
// The vertical part is asked first: 0.5 up or down decides the pose even beside an equal sideways
// part, while 0.39 leaves it to the sideways part. Footsteps need more speed than a new pose does:
// (0.5, 0.5) is about 0.71 and turns the monster without them, (0.3, 0.3) is about 0.42 and stops
// running ones, and a speed of 1 starts them.
INSTANTIATE_TEST_SUITE_P(
    Rules, MonstersGraphicsPose,
    ::testing::Values(PoseCase{"diagonal up-right shows up", kLeft, {0.5f, 0.5f}, false, kUp, false},
                      PoseCase{"slow diagonal keeps the pose", kLeft, {0.3f, 0.3f}, true, kLeft, false},
                      PoseCase{"down wins over right", kUp, {0.5f, -0.5f}, false, kDown, false},
                      PoseCase{"right", kUp, {1, 0}, false, kRight, true},
                      PoseCase{"left below the vertical threshold", kUp, {-1, 0.39f}, false, kLeft, true},
                      PoseCase{"fast up keeps footsteps on", kDown, {0, 2}, true, kUp, true},
                      PoseCase{"standing keeps the pose", kRight, {0, 0}, false, kRight, false}));

TEST_F(MonstersGraphics, AppearsFacingDownWithItsAmbienceFadingIn) {
    // A wrong pose on purpose, so that facing down can only come from the component's start.
    graphics->sr->sprite = poses[kUp];
    auto* hum = monster->GetComponent<eng::AudioSource>();
    // The level is already taken from the source before the first frame; the fade multiplies it by
    // the curve, so 0.25 s into the 0.5 s curve would give 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(graphics->startingAudioLevel, 0.5f);
    Step();
    EXPECT_EQ(Pose(), kDown);
    EXPECT_FLOAT_EQ(hum->volume, graphics->ambienceFadeInCurve.Evaluate(kDt) * 0.5f);
    Step(7);
    EXPECT_FLOAT_EQ(hum->volume, graphics->ambienceFadeInCurve.Evaluate(8 * kDt) * 0.5f);
    // 24 frames in all, past the end of the curve: the volume stays at the source's own level and
    // does not rise to 1.
    Step(16);
    EXPECT_FLOAT_EQ(hum->volume, 0.5f);
}

TEST_F(MonstersGraphics, PoolWaterSplashesOnceAndSwitchesToPoolStats) {
    Step();
    SceneObject* stranger = world.CreateObject("Stranger");
    // The water reports whatever object touches it; one that is not this monster must change
    // nothing, on entering or on leaving.
    graphics->SlowDown(stranger);
    EXPECT_FALSE(Movement(monster)->monsterIsInPool);
    EXPECT_EQ(Count("Splash(Clone)"), 0);

    graphics->SlowDown(monster);
    EXPECT_TRUE(Movement(monster)->monsterIsInPool);
    // No frame runs in between: the pool stats hold as soon as the call returns.
    EXPECT_EQ(Movement(monster)->CurrentStats(), &stats.pool);
    EXPECT_EQ(Voices(audio, "LVLPoolrooms_Splash"), 1);
    ASSERT_EQ(Count("Splash(Clone)"), 1);
    // The newest root object is the last one, so this is the splash just cloned.
    SceneObject* s = scene->RootObjects().back().get();
    EXPECT_EQ(s->position(), monster->position());
    EXPECT_EQ(s->localEulerAngles(), eng::Vec3(0, 0, 270));

    graphics->SpeedUp(stranger);
    EXPECT_TRUE(Movement(monster)->monsterIsInPool);
    graphics->SpeedUp(monster);
    EXPECT_FALSE(Movement(monster)->monsterIsInPool);
    // Leaving the water adds neither a second splash nor a second sound.
    EXPECT_EQ(Count("Splash(Clone)"), 1);
    EXPECT_EQ(Voices(audio, "LVLPoolrooms_Splash"), 1);
}

TEST_F(MonstersGraphics, TwoTouchingPoolsAreOneWater) {
    Step();
    // Read it as a depth: 1, 2, 1, 0, 0, 1. Only the step from 0 to 1 splashes and only the return
    // to 0 dries the monster. If the stray exit took the depth to -1, the last entry would reach
    // just 0 and the monster would count as dry while in water.
    const struct Event {
        bool enters;  // SlowDown, else SpeedUp
        bool inPool;
        int splashes;
    } events[] = {{true, true, 1},   {true, true, 1},   {false, true, 1},
                  {false, false, 1}, {false, false, 1}, {true, true, 2}};  // a stray exit counts nothing
    int i = 0;
    for (const Event& e : events) {
        SCOPED_TRACE(i++);
        e.enters ? graphics->SlowDown(monster) : graphics->SpeedUp(monster);
        EXPECT_EQ(Movement(monster)->monsterIsInPool, e.inPool);
        EXPECT_EQ(Count("Splash(Clone)"), e.splashes);
    }
}

struct BumpCase {
    const char* name;
    const char* tag;
    bool reacts;
};
void PrintTo(const BumpCase& c, std::ostream* os) {
    *os << c.name;
}

class MonstersGraphicsBump : public MonstersGraphics, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(MonstersGraphicsBump, PushableObstacleGivesASoundAndAPuff) {
    // The near face of the box is at x = 1, so the monster starts clear of it and the contact
    // comes from its own movement.
    SceneObject* box = MakeWall({1.5f, 0}, {1, 1});
    box->tag = GetParam().tag;
    Step();
    body->SetVelocity({4, 0});
    Step(10);
    auto* bump = monster->Find("Bump")->GetComponent<eng::AudioSource>();
    EXPECT_EQ(bump->isPlaying(), GetParam().reacts);
    // Exactly one puff, although the monster goes on pushing against the box for the rest of the
    // ten frames.
    ASSERT_EQ(Count("Puff(Clone)"), GetParam().reacts ? 1 : 0);
    if (GetParam().reacts) {
        SceneObject* p = scene->RootObjects().back().get();
        // The puff appears at the centre of the box, not at the point of contact.
        EXPECT_EQ(p->position(), box->position());
        EXPECT_EQ(p->localEulerAngles(), eng::Vec3(270, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, MonstersGraphicsBump,
                         ::testing::Values(BumpCase{"pushable obstacle", "Pushable Obstacle", true},
                                           BumpCase{"plain wall", "Untagged", false}));

}  // namespace
