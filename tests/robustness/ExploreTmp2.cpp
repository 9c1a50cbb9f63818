/*
 * Mutates three prefab templates and, for each result that still builds, writes the template and a
 * copy of a level that uses it to /tmp/mutants. EXPLORE_TN sets the number of attempts, and the
 * fixed seed makes them repeatable.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ContentMutator.h"
#include "RobustnessFixture.h"

using namespace robtest;
using json = nlohmann::json;

TEST(TmpExplore, TemplateMutants) {
    const char* env = getenv("EXPLORE_TN");
    if (!env) GTEST_SKIP();
    int n = atoi(env);
    game::RegisterAllTypes();
    eng::Content::Get().Clear();
    eng::Content::Get().UseDefaultRoots(kFixtures);
    std::string level;
    ASSERT_TRUE(eng::Content::Get().ReadText("scenes/yellow_halls.json", level));
    const char* tpl[] = {"player/player", "player/view", "audio/level_yellowhalls"};
    std::vector<json> docs;
    std::vector<std::string> keys;
    for (auto p : tpl) {
        std::string t;
        ASSERT_TRUE(eng::Content::Get().ReadText(std::string("prefabs/") + p + ".json", t)) << p;
        docs.push_back(json::parse(t));
        CollectKeys(docs.back(), keys);
    }
    ContentMutator m(4242, keys);
    int applied[ContentMutator::kOpCount] = {};
    int written = 0;
    for (int i = 0; i < n; ++i) {
        size_t which = m.Below(docs.size());
        std::string text = m.Mutate(docs[which], applied);
        eng::ContentErrors e;
        eng::World w0;
        eng::SceneFile::Install(w0.Scenes());
        // Refused templates write no files, so the numbers in the names have gaps.
        if (!eng::SceneFile::BuildPrefabFromText(text, "fuzz", e)) continue;
        std::string name = "mt" + std::to_string(i);
        { std::ofstream f("/tmp/mutants/prefabs/" + name + ".json"); f << text; }
        std::string scene = level;
        std::string from = std::string("\"") + tpl[which] + "\"";
        // The quotes in the search text make it match the whole name, not part of a longer one.
        // The first occurrence is replaced, and the level has to contain it, since replace throws
        // on a position that was not found.
        scene.replace(scene.find(from), from.size(), "\"" + name + "\"");
        { std::ofstream f("/tmp/mutants/scenes/" + name + ".json"); f << scene; }
        ++written;
    }
    printf("written %d\n", written);
}
