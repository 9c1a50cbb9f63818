// Almond Water: the speed boost and its end, the drink's sound, particles and shake, hiding at once and going
// after the boost, the hum's fade-in, and what a second contact does.
#include "ItemsFixture.h"

using namespace itemtest;

namespace {

// Places items in a small world, brings the player into contact with them and checks speed, sound,
// visuals and lifetime as time passes. Most tests place an item, step a frame, call PickUp() and
// then step on to a moment just before or after an expected change. The player's base speed is 5,
// and one drink doubles it. The run report's itemsUsed confirms how many drinks counted.
class ItemsAlmondWater : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        MakePlayer({0, 0});
        MakeCameraAndSounds();
    }
    // Walks the player onto the item and runs the frame in which it is picked up.
    void PickUp(game::ItemAlmondWater* item) {
        // Moving the player only makes the two overlap; the contact is noticed in the frame that
        // follows.
        Teleport(player, item->position().xy());
        Step();
    }
    std::vector<SceneObject*> Named(const std::string& name) {
        std::vector<SceneObject*> r;
        // Looks at the scene's root objects only, so an object under a parent is not found.
        for (auto& root : scene->RootObjects())
            if (root->name == name) r.push_back(root.get());
        return r;
    }
};

TEST_F(ItemsAlmondWater, BoostsAlongTheCurveThenGivesTheBaseSpeedBack) {
    game::ItemAlmondWater* item = PlaceItem({3, 0});
    Step();
    EXPECT_EQ(movement->CurrentSpeed(), 5.0f);
    PickUp(item);
    EXPECT_TRUE(item->itemUsed);
    EXPECT_EQ(movement->CurrentSpeed(), 10.0f);
    EXPECT_EQ(eng::RunReport::Get().SceneValue("itemsUsed"), "1");
    // The two waits bracket the end of the boost: full speed at 0.9 s, base speed again at 1.1 s.
    StepSeconds(0.9f);
    EXPECT_EQ(movement->CurrentSpeed(), 10.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(movement->CurrentSpeed(), 5.0f);
}

TEST_F(ItemsAlmondWater, DrinkPlaysItsSoundParticlesAndShake) {
    game::ItemAlmondWater* item = PlaceItem({3, 1});
    Step();
    PickUp(item);
    ASSERT_EQ(catalogue->sounds[0].sources.size(), 1u);
    EXPECT_TRUE(catalogue->sounds[0].sources[0]->isPlaying());
    EXPECT_EQ(shake->startingIntensity, 1.5f);
    EXPECT_EQ(shake->shakeTimerTotal, 0.5f);
    std::vector<SceneObject*> fx = Named("Drink Particles(Clone)");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->position(), Vec3(3, 1, 0));
    EXPECT_EQ(fx[0]->localEulerAngles(), Vec3(270, 0, 0));
}

TEST_F(ItemsAlmondWater, HidesAtOnceAndGoesAfterTheBoost) {
    game::ItemAlmondWater* item = PlaceItem({3, 0});
    Step();
    SceneObject* o = item->gameObject();
    EXPECT_TRUE(o->GetComponent<eng::AudioSource>()->isPlaying());
    PickUp(item);
    EXPECT_FALSE(o->GetChild(0)->activeSelf());
    EXPECT_FALSE(o->GetComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(o->GetComponent<eng::Light2D>()->enabled());
    EXPECT_FALSE(o->GetComponent<eng::AudioSource>()->enabled());
    EXPECT_FALSE(o->GetComponent<eng::AudioSource>()->isPlaying());
    EXPECT_FALSE(o->GetComponent<eng::BoxCollider2D>()->enabled());
    EXPECT_TRUE(item->enabled());  // it runs the boost
    // The Ref turns false once the object is destroyed, whereas the raw pointer `o` must not be
    // used after that.
    eng::Ref<SceneObject> ref = o;
    StepSeconds(1.4f);
    EXPECT_TRUE(ref);
    // The item is still there at 1.4 s and gone by 1.55 s, so it outlives the boost it runs.
    StepSeconds(0.15f);
    EXPECT_FALSE(ref);
}

TEST_F(ItemsAlmondWater, SecondContactAndOthersDoNothing) {
    game::ItemAlmondWater* item = PlaceItem({3, 0});
    SceneObject* monster = world.CreateObject("Monster");
    // The monster gets a body and a collider so that it truly touches the item, which must ignore
    // it.
    monster->SetPosition({10, 0});
    monster->AddComponent<eng::Rigidbody2D>();
    monster->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
    Step();
    Teleport(monster, {3, 0});
    Step(2);
    EXPECT_FALSE(item->itemUsed);
    item->EquipItem(player);
    EXPECT_EQ(movement->CurrentSpeed(), 10.0f);
    item->EquipItem(player);  // used: ignored
    PickUp(item);             // its collider is off anyway
    // A second use that counted would have doubled 10 to 20.
    EXPECT_EQ(movement->CurrentSpeed(), 10.0f);
    EXPECT_EQ(eng::RunReport::Get().SceneValue("itemsUsed"), "1");
}

TEST_F(ItemsAlmondWater, ASecondBoostStartsFromTheBoostedSpeed) {
    game::ItemAlmondWater* first = PlaceItem({3, 0});
    game::ItemAlmondWater* second = PlaceItem({-3, 0});
    Step();
    PickUp(first);
    // Still inside the first boost, so the second one takes 10 as its base and doubles that to 20.
    StepSeconds(0.25f);
    PickUp(second);
    Step();  // both tasks have run a pass: the later one writes last
    EXPECT_EQ(movement->CurrentSpeed(), 20.0f);
    EXPECT_EQ(eng::RunReport::Get().SceneValue("itemsUsed"), "2");
}

TEST_F(ItemsAlmondWater, HumFadesInToTheLevelTheContentGave) {
    game::ItemAlmondWater* item = PlaceItem({10, 0});
    auto* hum = item->gameObject()->GetComponent<eng::AudioSource>();
    EXPECT_EQ(item->startingAudioLevel, 0.8f);
    Step();
    // The fade is linear over one second: after a time t the volume is t * 0.8, and the first
    // frame already adds its share.
    EXPECT_FLOAT_EQ(hum->volume, kDt * 0.8f);
    StepSeconds(0.5f);
    EXPECT_NEAR(hum->volume, (0.5f + kDt) * 0.8f, 1e-5);
    // This passes the one-second mark, where the volume must stop at exactly 0.8 and not
    // overshoot.
    StepSeconds(0.6f);
    EXPECT_EQ(hum->volume, 0.8f);
}

TEST_F(ItemsAlmondWater, HumOfAnItemPickedUpMidFadeStopsAtOnce) {
    game::ItemAlmondWater* item = PlaceItem({3, 0});
    auto* hum = item->gameObject()->GetComponent<eng::AudioSource>();
    StepSeconds(0.25f);
    PickUp(item);
    EXPECT_FALSE(hum->isPlaying());
    StepSeconds(1);
    EXPECT_FALSE(hum->isPlaying());
    EXPECT_EQ(hum->volume, 0.8f);  // the fade ran on, unheard
}

}  // namespace
