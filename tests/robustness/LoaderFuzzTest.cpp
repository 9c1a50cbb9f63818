// A bounded randomised run of the content loader: mutated forms of valid scenes, templates and data assets
// either load cleanly or are refused with at least one message; none may crash, hang or leak (the sanitizer
// build runs this too).
#include <algorithm>
#include <chrono>
#include <cstdio>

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
                if (std::string(path).find("/valid/") != std::string::npos) ADD_FAILURE() << "missing seed " << path;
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
            case Kind::Template: ok = eng::SceneFile::BuildPrefabFromText(text, file, errors) != nullptr; break;
            case Kind::Asset: ok = eng::SceneFile::BuildAssetFromText(text, file, errors) != nullptr; break;
        }
        EXPECT_EQ(ok, errors.Empty()) << text.substr(0, 2000);
        for (auto& m : errors.messages) EXPECT_EQ(m.rfind(file + ": ", 0), 0u) << m;  // every message names the file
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
        if (Load(kind, text, "fuzz/" + std::to_string(i) + ".json", messages)) ++loaded;
        else ++refused;
        if (HasFailure()) {
            ADD_FAILURE() << "input " << i << " (from " << seed.path << "), messages " << messages - before;
            break;
        }
        // Inline assets of every input stay adopted until the store is cleared; templates reload from disk.
        if (i % 1000 == 999) eng::Content::Get().Clear();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(loaded + refused, kInputs);
    EXPECT_GT(loaded, 0);   // the mutations are not all fatal: loading paths past the parser are reached
    EXPECT_GT(refused, 0);
    std::printf("loader fuzz: %d inputs (largest %zu bytes) in %.2f s: %d loaded, %d refused with %zu messages\n",
                kInputs, longestInput, seconds, loaded, refused, messages);
    std::printf("mutations:");
    for (int op = 0; op < ContentMutator::kOpCount; ++op)
        std::printf("%s %s %d", op ? "," : "", ContentMutator::OpName(op), applied[op]);
    std::printf("\n");
    RecordProperty("inputs", kInputs);
    RecordProperty("loaded", loaded);
    RecordProperty("refused", refused);
}
