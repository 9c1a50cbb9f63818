// The partypooper: keeping its distance while it sees its target, following the path behind walls, turning on
// a party-goer for good; and its attack on party-goers.
#include <cmath>

#include "LevelsFixture.h"
#include "levels/fun/PartypooperAttack.h"
#include "levels/fun/PartypooperMovement.h"
#include "monsters/MonsterChaseGFX.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "player/CameraShake.h"

using namespace levelstest;
using game::PartypooperMovement;

namespace {

// Set as the movement's radius and used as the expected distance, so both change together.
constexpr float kRadius = 4;

// The stage for the movement tests: a player, a path finder and the chase effect, which shares its
// wall mask with the partypooper. The movement's values are set on the template, so the copies a
// test spawns start out with them.
class LevelsPartypooper : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        MakePlayer();
        MakePathFinder();
        world.CreateObject("Monster Chase Post Processing")->AddComponent<eng::PostProcessVolume>();
        gfx = world.CreateObject("Monster Chase GFX")->AddComponent<game::MonsterChaseGFX>();
        gfx->obstructingObstaclesMask = WallMask();
        goer = MonsterTemplate("Partygoer", false);
        pooper = MonsterTemplate<PartypooperMovement>("Partypooper");
        auto* pm = pooper->GetComponent<PartypooperMovement>();
        pm->radiusAroundPlayer = kRadius;
        pm->wallMask = WallMask();
        pm->partygoerPrefab = goer;
        Step();
    }
    static PartypooperMovement* Movement(SceneObject* m) { return m->GetComponent<PartypooperMovement>(); }
    float DistanceToPlayer(SceneObject* m) const {
        return Vec2::Distance(m->position().xy(), player->position().xy());
    }
    // The mean and the largest distance from the player over `seconds`.
    std::pair<float, float> DistanceOver(SceneObject* m, float seconds) {
        float sum = 0, worst = 0;
        // 2 s make 64 frames of 1 / 32 s. A time shorter than one frame gives 0 frames and a mean
        // of 0 / 0, so ask for at least one.
        const int frames = int(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            Step();
            const float d = DistanceToPlayer(m);
            sum += d;
            // The gap from the radius on either side, so distances of 3.7 and 4.2 give 0.3. A
            // swing that evens out in the mean still shows here.
            worst = std::max(worst, std::fabs(d - kRadius));
        }
        return {sum / float(frames), worst};
    }

    game::MonsterChaseGFX* gfx = nullptr;
    SceneObject* goer = nullptr;
    SceneObject* pooper = nullptr;
};

struct RingCase {
    const char* name;
    Vec2 start;
};
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsPartypooperRing : public LevelsPartypooper, public ::testing::WithParamInterface<RingCase> {};

TEST_P(LevelsPartypooperRing, SettlesAtTheRadiusAndFollowsAtIt) {
    SceneObject* pp = Spawn(pooper, GetParam().start);
    // Time to come in from the farthest start and stop swinging; measuring begins after it.
    StepSeconds(6);
    auto [mean, worst] = DistanceOver(pp, 2);
    EXPECT_NEAR(mean, kRadius, 0.3f);
    EXPECT_LT(worst, 1.0f);

    // The player moves away: the partypooper follows and keeps the same distance.
    Teleport(player, player->position().xy() + Vec2{-5, 3});
    // A partypooper left at (4, 0) would now be about 9.5 units from the player at (-5, 3), so
    // standing still can't pass.
    StepSeconds(6);
    std::tie(mean, worst) = DistanceOver(pp, 2);
    EXPECT_NEAR(mean, kRadius, 0.3f);
    EXPECT_LT(worst, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Starts, LevelsPartypooperRing,
                         ::testing::Values(RingCase{"far to the right", {12, 0}},
                                           RingCase{"up left", {-6, 7}},
                                           RingCase{"too near, below", {0, -1.5f}}));

struct TargetCase {
    const char* name;
    Vec2 at;
    bool wallBetween;
    // The direction from the player, who is at the origin, scaled to a length of 4: (-3, 3) is
    // 4.243 long and gives (-2.828, 2.828). From inside the circle, (0, -2) is pushed out to (0,
    // -4).
    Vec2 ring;  // the point on the circle on the partypooper's side
};
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsPartypooperTarget : public LevelsPartypooper, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(LevelsPartypooperTarget, RingPointInSightPathBehindWalls) {
    const TargetCase& c = GetParam();
    if (c.wallBetween) MakeWall(c.at * 0.5f, {1, 1});
    // Without speed it stays at its start, so the expected point can be worked out beforehand.
    stats.speed = 0;
    SceneObject* pp = Spawn(pooper, c.at);
    Step();
    PartypooperMovement* m = Movement(pp);
    const Vec2 got = m->TargetPoint();
    if (c.wallBetween) {
        // Naming the base class skips the override and gives the plain path point to compare with.
        EXPECT_EQ(got, m->MonsterMovement::TargetPoint());
        // The point must also be away from the circle's, as the comparison above would hold by
        // accident if the path led through it.
        EXPECT_GT(Vec2::Distance(got, c.ring), 0.5f);
    } else {
        EXPECT_NEAR(got.x, c.ring.x, 1e-4f);
        EXPECT_NEAR(got.y, c.ring.y, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelsPartypooperTarget,
    ::testing::Values(TargetCase{"clear, east", {10, 0}, false, {4, 0}},
                      TargetCase{"clear, north west", {-3, 3}, false, {-2.8284271f, 2.8284271f}},
                      TargetCase{"clear, inside the radius", {0, -2}, false, {0, -4}},
                      TargetCase{"wall between", {10, 0}, true, {4, 0}},
                      TargetCase{"wall between, near", {0, 3}, true, {0, 4}}));

TEST_F(LevelsPartypooper, TurnsOnAPartygoerNearThePlayerForGood) {
    stats.speed = 0;  // everyone stays where it is put
    SceneObject* pp = Spawn(pooper, {8, 0});
    SceneObject* smiler = Spawn(MonsterTemplate("Smiler"), {0, 3});
    Step(2);
    PartypooperMovement* m = Movement(pp);
    EXPECT_EQ(m->CurrentTarget(), player);  // other monsters near the player are ignored
    EXPECT_FALSE(m->partygoerDetected);

    // Three units from the player, just as near as the other monster was, so the kind of monster
    // decides here and not the distance.
    SceneObject* g = Spawn(goer, {-3, 0});
    Step();
    EXPECT_EQ(m->CurrentTarget(), g);
    EXPECT_TRUE(m->partygoerDetected);

    // Far from the player it no longer passes the chase test, and the partypooper stays on it.
    Teleport(g, {-30, 0});
    Step(10);
    EXPECT_EQ(m->CurrentTarget(), g);
    Teleport(smiler, {0, 2});
    Step(2);
    EXPECT_EQ(m->CurrentTarget(), g);

    // Gone some other way: back to the player, without keeping its distance.
    world.Destroy(g);
    Step(2);
    EXPECT_EQ(m->CurrentTarget(), player);
    EXPECT_TRUE(m->partygoerDetected);
    // The flag stays set after the party-goer is gone, and while it is set the circle is given up,
    // even with the player in clear sight.
    EXPECT_EQ(m->TargetPoint(), m->MonsterMovement::TargetPoint());
}

TEST_F(LevelsPartypooper, ListensOnlyWhileEnabled) {
    // Later counts are taken relative to this one, as others may listen to the same event.
    const size_t before = gfx->MonsterIsClose.ListenerCount();
    SceneObject* pp = Spawn(pooper, {8, 0});
    EXPECT_EQ(gfx->MonsterIsClose.ListenerCount(), before + 1);
    pp->SetActive(false);
    EXPECT_EQ(gfx->MonsterIsClose.ListenerCount(), before);
    pp->SetActive(true);
    // One more again, not two: coming back must not add a second listener beside an old one.
    EXPECT_EQ(gfx->MonsterIsClose.ListenerCount(), before + 1);
}

// The attack: a body rolls into the partypooper's trigger.
class LevelsPartypooperAttack : public LevelsTest {
protected:
    // The attacker has two circles, a solid one of 0.45 and a trigger of 1. A roller of 0.45
    // enters the trigger at a distance of 1.45, before the solid bodies can touch at 0.9.
    void SetUp() override {
        LevelsTest::SetUp();
        am = MakeAudioManager({"Monster_Partypooper_Attack"}, 2);
        shake = world.CreateObject("Main Camera")->AddComponent<game::CameraShake>();
        burst = PlainTemplate("Confetti");
        burst->AddComponent<eng::ParticleSystem>()->playOnAwake = false;

        attacker = world.CreateObject("Partypooper");
        attacker->layer = kMonsterLayer;
        attacker->AddComponent<eng::Rigidbody2D>();
        attacker->AddComponent<eng::CircleCollider2D>()->radius = 0.45f;
        auto* sense = attacker->AddComponent<eng::CircleCollider2D>();
        sense->radius = 1;
        sense->isTrigger = true;
        sense->Refresh();
        attack = attacker->AddComponent<game::PartypooperAttack>();
        attack->partygoerName = "Partygoer";
        attack->deathParticles = burst;
    }
    // Builds a body 4 units to the right, rolling left at 4 units a second. An empty monsterName
    // leaves MonsterInfo off altogether, which is what the player case uses.
    SceneObject* Roller(const std::string& name, const std::string& monsterName, const std::string& tag) {
        SceneObject* o = world.CreateObject(name);
        o->tag = tag;
        o->SetPosition({4, 0});
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        o->AddComponent<eng::CircleCollider2D>()->radius = 0.45f;
        if (!monsterName.empty()) o->AddComponent<game::MonsterInfo>()->monsterName = monsterName;
        rb->SetVelocity({-4, 0});
        return o;
    }

    game::AudioManager* am = nullptr;
    game::CameraShake* shake = nullptr;
    SceneObject* burst = nullptr;
    SceneObject* attacker = nullptr;
    game::PartypooperAttack* attack = nullptr;
};

struct AttackCase {
    const char* name;
    std::string monsterName, tag;
    bool kills;
};
void PrintTo(const AttackCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsPartypooperAttackCases : public LevelsPartypooperAttack,
                                     public ::testing::WithParamInterface<AttackCase> {};

TEST_P(LevelsPartypooperAttackCases, KillsPartygoersOnlyAndGoesWithThem) {
    const AttackCase& c = GetParam();
    // The object has the same name in all cases, so the attack can't tell a party-goer by it and
    // has to go by monsterName.
    eng::Ref<SceneObject> roller = Roller("Roller", c.monsterName, c.tag);
    // Held as a Ref, since the attacker is expected to go too and a plain pointer couldn't show
    // that.
    eng::Ref<SceneObject> self = attacker;
    Vec2 last = roller->position().xy();
    // The trigger is reached after 4 - 1.45 = 2.55 units, in the 21st frame at 1 / 8 unit each. 64
    // frames leave time for the solid circles to meet as well, so a visitor that survives has been
    // tried against both.
    for (int i = 0; i < 64 && roller; ++i) {
        // Kept from before the step, since the body can't be asked once it is destroyed.
        last = roller->position().xy();
        Step();
    }
    const auto bursts = world.FindObjectsOfType<eng::ParticleSystem>();
    if (!c.kills) {
        EXPECT_TRUE(roller);
        EXPECT_TRUE(self);
        EXPECT_TRUE(bursts.empty());
        EXPECT_EQ(Voices(am, "Monster_Partypooper_Attack"), 0);
        EXPECT_EQ(shake->shakeTimerTotal, 0);
        return;
    }
    EXPECT_FALSE(roller);
    EXPECT_FALSE(self);
    ASSERT_EQ(bursts.size(), 1u);
    // Where the party-goer was when it entered the trigger (it moves 1/8 unit a frame), turned -90 about x.
    EXPECT_LT(Vec2::Distance(bursts[0]->gameObject()->position().xy(), last), 0.2f);
    // A turn of -90 reads back as 270.
    EXPECT_FLOAT_EQ(bursts[0]->gameObject()->eulerAngles().x, 270);
    EXPECT_EQ(Voices(am, "Monster_Partypooper_Attack"), 1);
    EXPECT_FLOAT_EQ(shake->startingIntensity, 2.5f);
    EXPECT_FLOAT_EQ(shake->shakeTimerTotal, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Visitors, LevelsPartypooperAttackCases,
                         ::testing::Values(AttackCase{"party-goer", "Partygoer", "Untagged", true},
                                           AttackCase{"another monster", "Smiler", "Untagged", false},
                                           AttackCase{"the player", "", "Player", false}));

}  // namespace
