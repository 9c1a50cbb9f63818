/*
 * Checks the order in which the render module lists its renderers, without any video backend.
 * Renderers are made through the scene world, and their names, read back from the module's draw
 * order, are compared with the expected back-to-front list. The sorting layer decides first, then
 * the order number, then y for y-sorted sprites, and ties fall back to the order of enabling.
 */
#include "platform/render/MeshRenderer2D.h"
#include "platform/render/ParticleSystem.h"
#include "support/RenderFixture.h"

using namespace eng;
using namespace rendertest;

namespace {

class PlatformRenderSorting : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Install(EngineConfig::Video::None);
    }
    SpriteRenderer* Make(const char* name, SortingLayer layer, int order, float y = 0, bool ySort = false) {
        auto* s = MakeSprite(name, {0, y, 0}, {1, 1, 1, 1});
        s->sortingLayer = layer;
        s->sortingOrder = order;
        s->ySort = ySort;
        return s;
    }
    // Asks the module for its order afresh on each call, so a changed position or active state
    // shows up without a step in between.
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (Renderer2D* r : module->DrawOrder()) n.push_back(r->gameObject()->name);
        return n;
    }
};

TEST_F(PlatformRenderSorting, LayerThenOrderThenYThenEnableOrder) {
    Make("walls", SortingLayer::Walls, 0);
    Make("floor-high", SortingLayer::Floor, 5);
    Make("floor-low", SortingLayer::Floor, -1);
    Make("monster-south", SortingLayer::Characters, 0, -3, true);
    // A higher y is farther away: at 4 the player draws before the monster at -3, though it was
    // created later.
    Make("player-north", SortingLayer::Characters, 0, 4, true);
    Make("shadow", SortingLayer::Characters, 0);  // not y-sorted: before the y-sorted ones
    // The layer outweighs the number: -100 on Overlay still draws after 5 on Floor.
    Make("arrow", SortingLayer::Overlay, -100);
    Make("decor-a", SortingLayer::Decor, 0);
    Make("decor-b", SortingLayer::Decor, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"floor-low", "floor-high", "decor-a", "decor-b", "walls",
                                                 "shadow", "player-north", "monster-south", "arrow"}));
}

TEST_F(PlatformRenderSorting, FollowsEnablingMovesAndEveryRendererKind) {
    auto* a = Make("a", SortingLayer::Default, 0);
    Make("b", SortingLayer::Default, 0);
    auto* fx = world.CreateObject("fx")->AddComponent<ParticleSystem>();  // "Effects" by default
    world.CreateObject("cone")->AddComponent<MeshRenderer2D>()->sortingLayer = SortingLayer::Floor;
    EXPECT_EQ(Names(), (std::vector<std::string>{"cone", "a", "b", "fx"}));
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"cone", "b", "fx"}));
    a->gameObject()->SetActive(true);  // enabled again: now after b
    EXPECT_EQ(Names(), (std::vector<std::string>{"cone", "b", "a", "fx"}));
    fx->SetEnabled(false);
    Destroy(a->gameObject());
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"cone", "b"}));

    auto* p = Make("p", SortingLayer::Characters, 0, 0, true);
    auto* m = Make("m", SortingLayer::Characters, 0, 1, true);
    EXPECT_EQ(Names().back(), "p");
    p->gameObject()->SetPosition({0, 2, 0});  // walked north past m: now behind it
    // Correct without a step, so y is taken when the order is asked for, not when the sprite
    // registered.
    EXPECT_EQ(Names().back(), "m");
    (void)m;
}

TEST_F(PlatformRenderSorting, ClonesRegisterOnTheirOwn) {
    auto* a = Make("a", SortingLayer::Default, 3);
    // The copy carries the sorting values over and has its own entry, which must outlive the
    // source's.
    auto* clone = world.Instantiate(a->gameObject(), {1, 1, 0}, {0, 0, 0});
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a(Clone)"}));
    EXPECT_EQ(clone->GetComponent<SpriteRenderer>()->sortingOrder, 3);
    Destroy(a->gameObject());
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a(Clone)"}));
}

}  // namespace
