// What the autoplay bot perceives: what the cone lights (and has lit), monsters seen there a reaction time
// late, monsters behind walls heard as a direction and a loudness only, things once lit; and what the
// omniscient bot knows at once.
#include <cmath>

#include "game/AutoplaySenses.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Spatial.h"
#include "player/FieldOfView.h"
#include "support/MonstersFixture.h"

using namespace eng;
using game::AutoplaySenses;
using montest::kWalls;

namespace {

std::vector<Ref<SceneObject>>& Things() {
    static std::vector<Ref<SceneObject>> things;
    return things;
}

// A cone at the origin seeing 10 units all round; a wall from x 5 to 6, y -3 to 3, east of it.
class GameAutoplaySenses : public montest::MonstersTest {
protected:
    void SetUp() override {
        MonstersTest::SetUp();
        static bool registered = false;
        if (!registered) {
            registered = true;
            AutoplaySenses::AddThings([](std::vector<SceneObject*>& out) {
                for (auto& t : Things())
                    if (t) out.push_back(t.Get());
            });
        }
        Things().clear();
        for (game::MonsterStats* st : stats.All()) st->speed = 0;  // the monsters stand where they are put
        MakePathFinder();
        MakePlayer({0, 0});
        MakeWall({5.5f, 0}, {1, 6});
        cone = world.CreateObject("Cone")->AddComponent<game::FieldOfView>();
        cone->fov = 360;
        cone->viewDistance = 10;
        cone->rayCount = 720;
        cone->tileMask = montest::WallMask();
        Step();
    }
    void TearDown() override {
        Things().clear();
        MonstersTest::TearDown();
    }
    // Looks from the cone's origin every frame for `frames` frames.
    void Sense(AutoplaySenses& senses, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            senses.Update(cone->origin.xy());
            Step();
        }
    }
    // A standing monster, with a looping placed sound when `loud`.
    SceneObject* Monster(Vec2 at, bool loud, bool deadly = true) {
        SceneObject* t = MonsterTemplate(deadly ? "Smiler" : "Partygoer", deadly);
        if (loud) {
            clips.push_back(AudioClip::Create("loop", std::vector<float>(size_t(kAudioSampleRate), 0.1f), 1));
            auto* a = t->AddComponent<AudioSource>();
            a->clip = clips.back().get();
            a->loop = true;
            a->volume = 0.8f;
            a->spatial = true;
            a->nearDistance = 6;
            a->farDistance = 36;
        }
        return Spawn(t, at);
    }
    game::FieldOfView* cone = nullptr;
};

}  // namespace

TEST_F(GameAutoplaySenses, SeesWhatTheConeLightsAndRemembersTheGroundItLit) {
    AutoplaySenses senses;
    Sense(senses);
    struct Case {
        Vec2 p;
        bool lit;
    };
    const Case cases[] = {
        {{3, 0}, true},     // open ground in reach
        {{5.5f, 0}, true},  // the wall itself lies in the cone
        {{8, 0}, false},    // behind the wall
        {{8, 5}, true},     // past the wall's end, in plain view
        {{0, -11}, false},  // beyond the view distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(senses.Lit(c.p), c.lit);
        EXPECT_EQ(senses.Seen(c.p), c.lit);
    }
    EXPECT_TRUE(senses.LitLine({0, 0}, {4, 0}));
    EXPECT_FALSE(senses.LitLine({0, 0}, {8, 0}));

    // Looked at from far away, the ground lit before stays known, and what lay hidden stays unknown.
    cone->SetOrigin({0, -30, 0});
    Step();
    Sense(senses);
    EXPECT_FALSE(senses.Lit({3, 0}));
    EXPECT_TRUE(senses.Seen({3, 0}));
    EXPECT_FALSE(senses.Seen({8, 0}));
}

TEST_F(GameAutoplaySenses, SeesMonstersInTheLightLateAndHearsTheOnesBehindWallsAsADirection) {
    SceneObject* inSight = Monster({3, 2}, false);
    Monster({8, 0}, true);           // behind the wall, heard
    Monster({8, -1}, false);         // behind the wall, silent
    Monster({0, 37}, true);          // loud, but beyond its sound's reach
    Monster({-3, 0}, false, false);  // in sight, but harmless
    Step();

    AutoplaySenses senses;
    Sense(senses, 2);
    EXPECT_TRUE(senses.Monsters().empty()) << "nothing reaches a choice before the reaction time";
    EXPECT_FALSE(senses.TakeNewSighting());

    Sense(senses, int(AutoplaySenses::kReactionTime / montest::kDt));
    ASSERT_EQ(senses.MonsterPositions({0, 0}, 32).size(), 1u);
    EXPECT_NEAR(Vec2::Distance(senses.MonsterPositions({0, 0}, 32)[0], {3, 2}), 0, 1e-4f);
    EXPECT_TRUE(senses.TakeNewSighting());
    EXPECT_FALSE(senses.TakeNewSighting());
    const auto heard = senses.HeardOnly();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].dir.x, 1, 1e-4f);
    EXPECT_NEAR(heard[0].dir.y, 0, 1e-4f);
    EXPECT_NEAR(heard[0].loudness, 0.8f * spatial::Attenuation(8, 6, 36), 1e-5f);

    // Out of sight, the monster is remembered where it was last seen, for a while.
    Teleport(inSight, {8, 1.5f});
    Sense(senses, 16);
    ASSERT_EQ(senses.MonsterPositions({0, 0}, 32).size(), 1u);
    EXPECT_NEAR(Vec2::Distance(senses.MonsterPositions({0, 0}, 32)[0], {3, 2}), 0, 1e-4f);
    Sense(senses, int(AutoplaySenses::kMonsterMemory / montest::kDt));
    EXPECT_TRUE(senses.MonsterPositions({0, 0}, 32).empty());
}

TEST_F(GameAutoplaySenses, NoticesThingsOnceLitAndTheOmniscientBotKnowsAllAtOnce) {
    SceneObject* open = world.CreateObject("Note");
    open->SetPosition({2, -2, 0});
    SceneObject* hidden = world.CreateObject("Note");
    hidden->SetPosition({8, 0, 0});
    Things() = {open, hidden};
    Monster({8, -1}, false);
    Step();

    AutoplaySenses fair;
    Sense(fair, 1 + int(AutoplaySenses::kReactionTime / montest::kDt));
    EXPECT_TRUE(fair.Noticed(open));
    EXPECT_FALSE(fair.Noticed(hidden));
    EXPECT_TRUE(fair.MonsterPositions({0, 0}, 32).empty());

    AutoplaySenses omniscient(true);
    omniscient.Update({0, 0});
    EXPECT_TRUE(omniscient.Noticed(hidden));
    EXPECT_TRUE(omniscient.Lit({8, 0}));
    ASSERT_EQ(omniscient.MonsterPositions({0, 0}, 32).size(), 1u);
}
