// A bounded randomised run of the content loader: mutated forms of valid scenes, templates and data assets
// either load cleanly or are refused with at least one message; none may crash, hang or leak (the sanitizer
// build runs this too).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ContentMutator.h"
#include "RobustnessFixture.h"

using namespace robtest;
using json = nlohmann::json;

namespace {

enum class Kind { Scene, Template, Asset };

struct Seed {
    Kind kind;
    std::string path;  // content path of the file
    std::string text;
    json doc;
};

// The fixtures' valid files, and a few authored ones that reach more types.
const std::pair<Kind, const char*> kSeeds[] = {
    {Kind::Scene, "scenes/valid/arena.json"},
    {Kind::Template, "prefabs/valid/crate.json"},
    {Kind::Template, "prefabs/valid/tile.json"},
    {Kind::Asset, "assets/valid/catalogue.json"},
    {Kind::Asset, "assets/valid/stats.json"},
    {Kind::Asset, "assets/valid/blink.json"},
    {Kind::Asset, "assets/valid/blink_controller.json"},
    {Kind::Scene, "scenes/startup.json"},
    {Kind::Template, "prefabs/player/player.json"},
    {Kind::Template, "prefabs/monsters/smiler.json"},
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kInputs = 3000;  // the sanitizer build (Debug) runs some twenty times slower
#else
constexpr int kInputs = 20000;
#endif

class RobustnessLoaderFuzz : public RobustnessTest {
protected:
    std::vector<Seed> LoadSeeds() {
        std::vector<Seed> seeds;
        for (auto& [kind, path] : kSeeds) {
            Seed s{kind, path, {}, {}};
            if (!eng::Content::Get().ReadText(path, s.text)) {
                // The authored files only widen the run; the fixtures' own must be there.
                if (std::string(path).find("/valid/") != std::string::npos)
                    ADD_FAILURE() << "missing seed " << path;
                continue;
            }
            s.doc = json::parse(s.text, nullptr, false);
            if (s.doc.is_discarded()) {
                ADD_FAILURE() << "seed is not JSON: " << path;
                continue;
            }
            seeds.push_back(std::move(s));
        }
        return seeds;
    }

    // Loads text as a file of `kind`; returns true when it loaded. Loaded and refused must agree with the
    // messages: no message when loaded, at least one when refused.
    bool Load(Kind kind, const std::string& text, const std::string& file, size_t& messages) {
        eng::ContentErrors errors;
        bool ok = false;
        switch (kind) {
            case Kind::Scene: {
                eng::Scene scene;
                ok = eng::SceneFile::BuildSceneFromText(scene, text, file, errors);
                if (!ok) {
                    EXPECT_TRUE(scene.RootObjects().empty()) << text.substr(0, 2000);
                }
                break;
            }
            case Kind::Template:
                ok = eng::SceneFile::BuildPrefabFromText(text, file, errors) != nullptr;
                break;
            case Kind::Asset:
                ok = eng::SceneFile::BuildAssetFromText(text, file, errors) != nullptr;
                break;
        }
        EXPECT_EQ(ok, errors.Empty()) << text.substr(0, 2000);
        for (auto& m : errors.messages)
            EXPECT_EQ(m.rfind(file + ": ", 0), 0u) << m;  // every message names the file
        messages += errors.messages.size();
        return ok;
    }
};

}  // namespace

TEST_F(RobustnessLoaderFuzz, SeedsLoad) {
    // Mutants are only worth something if the unmutated files load: the fixtures' own must.
    for (const Seed& s : LoadSeeds()) {
        if (s.path.find("/valid/") == std::string::npos) continue;
        size_t messages = 0;
        EXPECT_TRUE(Load(s.kind, s.text, s.path, messages)) << s.path;
    }
}

TEST_F(RobustnessLoaderFuzz, MutatedContentLoadsOrIsRefusedWithAMessage) {
    std::vector<Seed> seeds = LoadSeeds();
    ASSERT_FALSE(seeds.empty());
    std::vector<std::string> keys;
    for (const Seed& s : seeds) CollectKeys(s.doc, keys);
    ContentMutator mutator(0x5eed2026, keys);

    int applied[ContentMutator::kOpCount] = {};
    int loaded = 0, refused = 0;
    size_t messages = 0, longestInput = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kInputs; ++i) {
        const Seed& seed = seeds[mutator.Below(seeds.size())];
        std::string text = mutator.Mutate(seed.doc, applied);
        longestInput = std::max(longestInput, text.size());
        // Now and then a file is read as the wrong kind of file.
        Kind kind = mutator.Below(10) == 0 ? Kind(mutator.Below(3)) : seed.kind;
        size_t before = messages;
        if (Load(kind, text, "fuzz/" + std::to_string(i) + ".json", messages))
            ++loaded;
        else
            ++refused;
        if (HasFailure()) {
            ADD_FAILURE() << "input " << i << " (from " << seed.path << "), messages " << messages - before;
            break;
        }
        // Inline assets of every input stay adopted until the store is cleared; templates reload from disk.
        if (i % 1000 == 999) eng::Content::Get().Clear();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(loaded + refused, kInputs);
    EXPECT_GT(loaded, 0);  // the mutations are not all fatal: loading paths past the parser are reached
    EXPECT_GT(refused, 0);
    std::printf(
        "loader fuzz: %d inputs (largest %zu bytes) in %.2f s: %d loaded, %d refused with %zu messages\n",
        kInputs, longestInput, seconds, loaded, refused, messages);
    std::printf("mutations:");
    for (int op = 0; op < ContentMutator::kOpCount; ++op)
        std::printf("%s %s %d", op ? "," : "", ContentMutator::OpName(op), applied[op]);
    std::printf("\n");
    RecordProperty("inputs", kInputs);
    RecordProperty("loaded", loaded);
    RecordProperty("refused", refused);
}

// Whole scene graphs: a few scenes that pull each other in as companions (themselves too), templates that
// place each other (in loops too) and carry companion lists of their own, references to missing files, and
// now and then one file mutated. Each graph's first scene is loaded and run for some frames: every graph
// must settle (no scene loaded twice, nothing loaded again frame after frame), every refusal must come with
// its reasons, and nothing may crash, hang or leak.
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kGraphs = 1000;
#else
constexpr int kGraphs = 5000;
#endif

class RobustnessSceneGraphFuzz : public RobustnessLoaderFuzz {
protected:
    void SetUp() override {
        RobustnessLoaderFuzz::SetUp();
        // Files are rewritten for every graph: in memory where there is such a folder (a disk flushes each).
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        dir_ = base + "/robustness_graphs_" + std::to_string(getpid());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "/scenes/g");
        std::filesystem::create_directories(dir_ + "/prefabs/g");
        std::vector<std::string> roots = eng::Content::Get().Roots();
        roots.insert(roots.begin(), dir_);
        eng::Content::Get().SetRoots(roots);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        RobustnessLoaderFuzz::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ + "/" + rel) << text; }
    std::string dir_;
};

// "prefix" followed by n (built by appending: GCC 12 misreads a short literal plus a number as overlapping).
std::string Numbered(const char* prefix, size_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// A companion or template name: mostly one of the graph's own, sometimes one that does not exist.
std::string PickName(ContentMutator& m, const char* kind, int count) {
    if (m.Below(20) == 0) return std::string("g/missing_") + kind;
    return Numbered((std::string("g/") + kind).c_str(), m.Below(size_t(count)));
}

json SceneLoaderOf(ContentMutator& m, int scenes) {
    json list = json::array();
    for (size_t k = 0, n = m.Below(4); k < n; ++k) list.push_back(PickName(m, "s", scenes));
    return {{"type", "SceneLoader"}, {"runtimeScenes", list}};
}

json ObjectOf(ContentMutator& m, int scenes, int templates, const std::string& name) {
    json o = {{"name", name}};
    switch (m.Below(5)) {
        case 0:
            o["components"] = json::array({SceneLoaderOf(m, scenes)});
            break;
        case 1:
            if (templates > 0) {
                o["prefab"] = PickName(m, "t", templates);
                if (m.Below(3) == 0) o["overrides"] = {{"SceneLoader", {{"runtimeScenes", json::array()}}}};
            }
            break;
        case 2:
            // A template reference inside a field.
            o["components"] = json::array(
                {{{"type", "MonsterSpawner"},
                  {"possibleMonsters", json::array({PickName(m, "t", std::max(1, templates))})}}});
            break;
        default:
            break;
    }
    return o;
}

}  // namespace

TEST_F(RobustnessSceneGraphFuzz, SceneGraphsSettleOrAreRefusedWithTheirReasons) {
    ContentMutator m(0x9a7f2026, {"runtimeScenes", "prefab", "objects", "children", "object", "overrides"});
    int applied[ContentMutator::kOpCount] = {};
    int loaded = 0, refusedBases = 0;
    size_t refusals = 0, mostScenes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int g = 0; g < kGraphs && !HasFailure(); ++g) {
        eng::Content::Get().Clear();  // templates are cached by path: each graph reads its own
        const int scenes = 1 + int(m.Below(6)), templates = int(m.Below(5));
        std::vector<std::pair<std::string, json>> files;
        for (int s = 0; s < scenes; ++s) {
            json objects = json::array();
            for (size_t k = 0, n = 1 + m.Below(3); k < n; ++k)
                objects.push_back(ObjectOf(m, scenes, templates, Numbered("O", k)));
            files.push_back({Numbered("scenes/g/s", size_t(s)) + ".json",
                             {{"name", Numbered("S", size_t(s))}, {"objects", objects}}});
        }
        for (int t = 0; t < templates; ++t) {
            json root = ObjectOf(m, scenes, templates, Numbered("T", size_t(t)));
            if (m.Below(2)) root["children"] = json::array({ObjectOf(m, scenes, templates, "Child")});
            files.push_back({Numbered("prefabs/g/t", size_t(t)) + ".json", {{"object", root}}});
        }
        const size_t mutated = m.Below(3) == 0 ? m.Below(files.size()) : files.size();
        for (size_t f = 0; f < files.size(); ++f)
            Write(files[f].first,
                  f == mutated ? m.Mutate(files[f].second, applied) : files[f].second.dump(1));

        std::vector<eng::SceneLoadFailure> failures;
        auto id = world.Scenes().sceneLoadFailed.Subscribe(
            [&](const eng::SceneLoadFailure& f) { failures.push_back(f); });
        {
            eng::LogCapture quiet;  // the graph's own errors are expected; the invariants are checked below
            if (world.Scenes().LoadSceneNow("g/s0"))
                ++loaded;
            else
                ++refusedBases;
            Step(4);
            const int settled = world.Scenes().sceneCount();
            Step(8);
            EXPECT_EQ(world.Scenes().sceneCount(), settled) << "graph " << g << " still loads scenes";
            EXPECT_LE(settled, scenes) << "graph " << g << ": a scene was loaded twice";
            mostScenes = std::max(mostScenes, size_t(settled));
        }
        for (const auto& f : failures) EXPECT_FALSE(f.errors.empty()) << "graph " << g << ": " << f.path;
        refusals += failures.size();
        world.Scenes().sceneLoadFailed.Unsubscribe(id);
        while (world.Scenes().sceneCount() > 0) world.UnloadSceneNow(world.Scenes().GetSceneAt(0));
        Step(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refusedBases + int(refusals), 0);
    std::printf(
        "scene graph fuzz: %d graphs in %.2f s: %d loaded (up to %zu scenes at once), %d refused at the "
        "first scene, %zu refusals in all\n",
        kGraphs, seconds, loaded, mostScenes, refusedBases, refusals);
}
