// The authored exit door, its spawner and the arrow: they load without errors, are wired together, and play
// out in a small world: the door placed by the spawner, the arrow flashing (transparent between flashes) and
// moving only then, and the lift closing when the player walks in.
#include "DoorFixture.h"
#include "flow/LevelTransition.h"
#include "platform/anim/AnimationClip.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"

using namespace doortest;

namespace {

class FlowDoorContent : public DoorTest {
protected:
    void SetUp() override {
        DoorTest::SetUp();
        eng::Content::Get().UseDefaultRoots();
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));  // layer names and the build list
    }
    const SceneObject* Template(const std::string& path) {
        eng::LogCapture logs;
        const SceneObject* t = eng::Content::Get().Prefab(path, "test");
        EXPECT_NE(t, nullptr) << path << ": " << logs.Problems();
        EXPECT_EQ(logs.Problems(), "") << path;
        return t;
    }
    static std::string ClipName(const eng::AudioSource* s) {
        return s && s->clip ? s->clip->DebugName() : "";
    }
};

TEST_F(FlowDoorContent, DoorTemplateIsALiftWithItsFourthWallSoundAndMuffling) {
    const SceneObject* door = Template("flow/door");
    ASSERT_NE(door, nullptr);
    auto* d = door->GetComponent<game::ExitDoor>();
    ASSERT_NE(d, nullptr);
    auto* trigger = door->GetComponent<eng::BoxCollider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_TRUE(d->tileMask.Contains(eng::Layers::NameToLayer("Walls")));
    EXPECT_FALSE(d->tileMask.Contains(door->layer));  // the probe never sees the lift itself
    ASSERT_TRUE(d->fourthWall);
    EXPECT_TRUE(d->fourthWall->IsChildOf(door));
    EXPECT_NE(ClipName(d->elevatorSFX).find("ExitDoor_Lift_Close"), std::string::npos);
    EXPECT_FALSE(d->elevatorSFX->playOnAwake);
    EXPECT_EQ(d->lowpassCurve.Evaluate(0), 1.0f);
    EXPECT_GT(d->lowpassCurve.Duration(), 0.0f);
    EXPECT_EQ(d->lowpassCurve.Evaluate(d->lowpassCurve.Duration()), 0.0f);
    std::vector<std::string> clips;
    for (auto* s : door->GetComponentsInChildren<eng::AudioSource>(true)) clips.push_back(ClipName(s));
    for (const char* name : {"ExitDoor_Lift_Open", "ExitDoor_Lift_Ambience", "ExitDoor_Lift_Close"})
        EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [&](auto& c) {
            return c.find(name) != std::string::npos;
        })) << name;
}

TEST_F(FlowDoorContent, SpawnerAndArrowAreWired) {
    const SceneObject* s = Template("flow/door_spawner");
    ASSERT_NE(s, nullptr);
    auto* spawner = s->GetComponent<game::ExitDoorSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->exitDoor);
    EXPECT_NE(spawner->exitDoor->GetComponent<game::ExitDoor>(), nullptr);

    const SceneObject* a = Template("flow/arrow");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetComponent<game::ExitDoorArrow>(), nullptr);
    auto* anim = a->GetComponent<eng::Animator>();
    ASSERT_TRUE(anim && anim->controller);
    EXPECT_GE(anim->controller->ParameterIndex("StartFlash"), 0);
    auto* sound = a->GetComponent<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->playOnAwake);  // played once by the door handler, not again by the enabling
    EXPECT_NE(ClipName(sound).find("ExitArrow_Flash"), std::string::npos);
    auto* sprite = a->GetComponentInChildren<eng::SpriteRenderer>(true);
    ASSERT_TRUE(sprite && sprite->sprite);
    EXPECT_EQ(sprite->sortingLayer, eng::SortingLayer::Overlay);  // above the darkness
    EXPECT_LE(sprite->color.a, game::ExitDoorArrow::kTransparentAlpha);
}

TEST_F(FlowDoorContent, PlacedDoorFlashesTheArrowAndTakesThePlayerIn) {
    MakePlayer({0, 0});
    MakeCamera({0, 0});  // where a level's camera starts: the arrow measures the view from it
    MakePathFinder();
    Registry();
    // A transition that takes its time, so the next level does not replace this one during the test.
    auto* transition = world.CreateObject("Transition")->AddComponent<game::LevelTransition>();
    transition->transitionDelay = 1000;
    const SceneObject* st = Template("flow/door_spawner");
    ASSERT_NE(st, nullptr);
    SceneObject* s = world.Instantiate(st, {0, 0, 0}, {0, 0, 0});
    spawner = s->GetComponent<game::ExitDoorSpawner>();
    spawner->tilesUntilDoorSpawns = 2;
    const SceneObject* at = Template("flow/arrow");
    ASSERT_NE(at, nullptr);
    SceneObject* a = world.Instantiate(at, {0, 0, 0}, {0, 0, 0});
    arrow = a->GetComponent<game::ExitDoorArrow>();
    Step();
    ASSERT_FALSE(a->activeSelf());
    AddTile("Tile(Clone)", {30, 30});
    AddTile("Tile(Clone)", {0, 20});
    ASSERT_EQ(Doors().size(), 1u);
    game::ExitDoor* door = Doors()[0];
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(a->GetComponent<eng::AudioSource>()->isPlaying());

    // Over a few flashes the sprite is seen both shown and transparent, and the arrow moves only while it is
    // transparent.
    auto* sprite = a->GetComponentInChildren<eng::SpriteRenderer>(true);
    bool shown = false, hidden = false, movedWhileShown = false;
    Vec3 last = a->position();
    for (int i = 0; i < 6 * 32; ++i) {
        Teleport(player, {float(i % 40) * 0.1f, 0});
        camera->gameObject()->SetPosition({player->position().x, 0, -10});
        Step();
        const float alpha = sprite->color.a;
        shown = shown || alpha > 0.5f;
        hidden = hidden || alpha <= game::ExitDoorArrow::kTransparentAlpha;
        if (alpha > game::ExitDoorArrow::kTransparentAlpha && !(a->position() == last))
            movedWhileShown = true;
        last = a->position();
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(movedWhileShown);

    Teleport(player, {0, 14});
    StepSeconds(1.1f);  // the door turns its open side down, to the player
    EXPECT_EQ(Z(door->gameObject()), 0.0f);
    Teleport(player, {0, 19});
    Step();
    ASSERT_TRUE(door->isInDoor);
    EXPECT_TRUE(door->fourthWall->activeSelf());
    EXPECT_TRUE(door->elevatorSFX->isPlaying());
}

}  // namespace
