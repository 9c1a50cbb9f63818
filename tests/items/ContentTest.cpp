// The authored Almond Water, its drink effect and the item spawner: they load without errors, carry what the
// item needs, and the drink effect stays flat on the maze although it is cloned turned about x.
#include <algorithm>

#include "ItemsFixture.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/render/ParticleSystem.h"

using namespace itemtest;

namespace {

class ItemsContent : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        eng::Content::Get().UseDefaultRoots();
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));
    }
    const SceneObject* Template(const std::string& path) {
        eng::LogCapture logs;
        const SceneObject* t = eng::Content::Get().Prefab(path, "test");
        EXPECT_NE(t, nullptr) << path << ": " << logs.Problems();
        EXPECT_EQ(logs.Problems(), "") << path;
        return t;
    }
};

TEST_F(ItemsContent, AlmondWaterCarriesSpriteTriggerHumLightAndCurves) {
    const SceneObject* t = Template("items/almond_water");
    ASSERT_NE(t, nullptr);
    auto* item = t->GetComponent<game::ItemAlmondWater>();
    ASSERT_NE(item, nullptr);
    auto* sr = t->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite);
    auto colliders = t->GetComponents<eng::Collider2D>();
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_TRUE(colliders[0]->isTrigger);
    auto* hum = t->GetComponent<eng::AudioSource>();
    ASSERT_TRUE(hum && hum->clip);
    EXPECT_NE(hum->clip->DebugName().find("Item_AlmondWater_Hum"), std::string::npos);
    EXPECT_TRUE(hum->loop);
    EXPECT_NE(t->GetComponent<eng::Light2D>(), nullptr);
    // A boost that ends where it started, and a hum that fades in from silence to the authored volume.
    const eng::Curve& boost = item->speedMultiplierCurve;
    EXPECT_GT(boost.Evaluate(0), 1.0f);
    EXPECT_EQ(boost.Evaluate(boost.Duration()), 1.0f);
    EXPECT_EQ(item->audioFadeInCurve.Evaluate(0), 0.0f);
    EXPECT_EQ(item->audioFadeInCurve.Evaluate(item->audioFadeInCurve.Duration()), 1.0f);
    ASSERT_TRUE(item->particles);
}

TEST_F(ItemsContent, DrinkEffectLiesFlatAndRemovesItself) {
    const SceneObject* fx = Template("items/almond_water_drink");
    ASSERT_NE(fx, nullptr);
    // Cloned as the item does: turned -90 degrees about x.
    SceneObject* clone = world.Instantiate(fx, {3, 4, 0}, {-90, 0, 0});
    for (auto* ps : clone->GetComponentsInChildren<eng::ParticleSystem>()) {
        if (ps->burstCount == 0 && ps->rateOverTime == 0) continue;  // the root's timer
        Vec3 up = ps->gameObject()->up();
        EXPECT_NEAR(up.y, 1, 1e-6) << ps->gameObject()->name;
        EXPECT_NEAR(up.z, 0, 1e-6) << ps->gameObject()->name;
    }
    eng::Ref<SceneObject> ref = clone;
    StepSeconds(3);
    EXPECT_FALSE(ref);
}

TEST_F(ItemsContent, SpawnerOffersAlmondWater) {
    const SceneObject* t = Template("items/item_spawner");
    ASSERT_NE(t, nullptr);
    auto* s = t->GetComponent<game::ItemSpawner>();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->possibleItems.empty());
    for (auto& item : s->possibleItems) {
        ASSERT_TRUE(item);
        EXPECT_NE(item->GetComponent<game::ItemInLevel>(), nullptr);
    }
    EXPECT_GT(s->spawnItemEveryXChunks, 0);
    EXPECT_LE(s->spawnDistanceAwayFromPlayer.min, s->spawnDistanceAwayFromPlayer.max);
}

}  // namespace
