// Companion scenes as a graph: a scene that lists itself, companions that list each other or a scene above
// them, a scene reached twice, chains past the depth limit and lists past their bounds. Each is refused once
// with a message naming the scenes, and the loaded scenes then stay as they are, frame after frame.
#include <nlohmann/json.hpp>

#include "RobustnessFixture.h"

using namespace robtest;

namespace {

struct Case {
    const char* scene;    // under scenes/graph
    int loaded;           // scenes loaded once the companions came in (0: the scene itself is refused)
    const char* message;  // the start of one logged error
};

#define G "Scene '"
const Case kCases[] = {
    {"self", 1,
     G "self' (scenes/graph/self) is refused as a companion of scenes/graph/self: companion scenes form a "
       "cycle: "
       "scenes/graph/self -> scenes/graph/self"},
    {"pair_a", 2,
     G "pair_a' (scenes/graph/pair_a) is refused as a companion of scenes/graph/pair_b: companion scenes "
       "form a "
       "cycle: scenes/graph/pair_a -> scenes/graph/pair_b -> scenes/graph/pair_a"},
    {"ring_a", 3,
     G "ring_a' (scenes/graph/ring_a) is refused as a companion of scenes/graph/ring_c: companion scenes "
       "form a "
       "cycle: scenes/graph/ring_a -> scenes/graph/ring_b -> scenes/graph/ring_c -> scenes/graph/ring_a"},
    {"diamond", 4,
     G
     "diamond_shared' (scenes/graph/diamond_shared) is refused as a companion of scenes/graph/diamond_right: "
     "it "
     "is loaded already (scenes/graph/diamond -> scenes/graph/diamond_right -> scenes/graph/diamond_shared)"},
    {"chain_0", 9,
     G "chain_9' (scenes/graph/chain_9) is refused as a companion of scenes/graph/chain_8: companion scenes "
       "nest "
       "deeper than 8 (scenes/graph/chain_0 -> scenes/graph/chain_1 -> scenes/graph/chain_2"},
    {"lists_empty", 1, "scenes/graph/empty.json: objects: a scene needs at least one object"},
    {"twice", 0,
     "scenes/graph/twice.json: objects[0](Managers).components[0](SceneLoader): runtimeScenes[1]: "
     "'graph/diamond_shared' is listed twice"},
    {"seventeen", 0,
     "scenes/graph/seventeen.json: objects[0](Managers).components[0](SceneLoader): runtimeScenes: at most "
     "16 "
     "companion scenes, not 17"},
};
#undef G

class RobustnessCompanionGraph : public RobustnessTest {};

}  // namespace

TEST_F(RobustnessCompanionGraph, CyclesAndOverlargeGraphsAreRefusedOnceNamingTheScenes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scene);
        eng::LogCapture logs;
        int failures = 0;
        auto id = world.Scenes().sceneLoadFailed.Subscribe([&](const eng::SceneLoadFailure&) { ++failures; });
        eng::Scene* base = world.Scenes().LoadSceneNow(std::string("graph/") + c.scene);
        EXPECT_EQ(base != nullptr, c.loaded > 0);
        Step(3);
        EXPECT_EQ(world.Scenes().sceneCount(), c.loaded);
        // Nothing comes back later: what was refused stays refused, once.
        Step(30);
        EXPECT_EQ(world.Scenes().sceneCount(), c.loaded);
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(HasErrorStartingWith(logs, c.message)) << "wanted: " << c.message << "\ngot:\n"
                                                           << Errors(logs);
        world.Scenes().sceneLoadFailed.Unsubscribe(id);
        if (base) {
            EXPECT_EQ(world.Scenes().GetActiveScene(), base);  // companions never take the active scene
            while (world.Scenes().sceneCount() > 0) world.UnloadSceneNow(world.Scenes().GetSceneAt(0));
        }
    }
}

TEST_F(RobustnessCompanionGraph, AHundredThousandCompanionsAreRefusedWithoutLoadingOne) {
    nlohmann::json scene = {{"name", "Many"}, {"objects", nlohmann::json::array()}};
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) list.push_back("graph/diamond_shared");
    scene["objects"].push_back(
        {{"name", "Managers"}, {"components", {{{"type", "SceneLoader"}, {"runtimeScenes", list}}}}});
    eng::Scene s;
    eng::ContentErrors errors;
    EXPECT_FALSE(eng::SceneFile::BuildSceneFromText(s, scene.dump(), "scenes/many.json", errors));
    ASSERT_FALSE(errors.messages.empty());
    EXPECT_EQ(errors.messages[0],
              "scenes/many.json: objects[0](Managers).components[0](SceneLoader).runtimeScenes: at most 4096 "
              "entries, not 100000");
    EXPECT_TRUE(s.RootObjects().empty());
}
