/*
 * Mutates several scene files and writes those that still build to /tmp/mutants/scenes, numbered
 * by iteration. It runs only when EXPLORE_N gives a count; the other environment variables set the
 * seed, the first index to try and a file to use in place of the mutated text.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ContentMutator.h"
#include "RobustnessFixture.h"

using namespace robtest;
using json = nlohmann::json;

TEST(TmpExplore, ActivateMutants) {
    const char* env = getenv("EXPLORE_N");
    if (!env) GTEST_SKIP();
    int n = atoi(env);
    int from = getenv("EXPLORE_FROM") ? atoi(getenv("EXPLORE_FROM")) : 0;
    eng::Time::Reset();
    game::RegisterAllTypes();
    eng::Content::Get().Clear();
    eng::Content::Get().UseDefaultRoots(kFixtures);
    const char* seedsPaths[] = {"scenes/valid/arena.json", "scenes/startup.json", "scenes/yellow_halls.json", "scenes/ending.json"};
    std::vector<json> docs;
    std::vector<std::string> keys;
    for (auto p : seedsPaths) {
        std::string t;
        ASSERT_TRUE(eng::Content::Get().ReadText(p, t)) << p;
        docs.push_back(json::parse(t));
        CollectKeys(docs.back(), keys);
    }
    ContentMutator m(getenv("EXPLORE_SEED") ? strtoull(getenv("EXPLORE_SEED"), 0, 10) : 99, keys);
    int applied[ContentMutator::kOpCount] = {};
    int activated = 0;
    for (int i = 0; i < n; ++i) {
        size_t which = m.Below(docs.size());
        std::string text = m.Mutate(docs[which], applied);
        if (getenv("EXPLORE_FILE")) { std::ifstream f(getenv("EXPLORE_FILE")); std::stringstream ss; ss << f.rdbuf(); text = ss.str(); }
        // Skipping comes after Mutate so that the generator still advances: mutant 50 is the same
        // text whether the run starts at 0 or at 50.
        if (i < from) continue;
        eng::Scene probe;
        eng::ContentErrors e;
        {
            eng::World w0;
            eng::SceneFile::Install(w0.Scenes());
            // Building acts as the filter: refused texts are dropped, and their numbers stay
            // unused.
            if (!eng::SceneFile::BuildSceneFromText(probe, text, "fuzz", e)) continue;
        }
        { std::ofstream f("/tmp/mutants/scenes/m" + std::to_string(i) + ".json"); f << text; }
        ++activated;
    }
    printf("activated %d\n", activated);
}
