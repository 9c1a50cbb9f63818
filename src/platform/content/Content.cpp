/*
 * Finds files under an ordered list of roots and keeps what was built from them, so a later
 * request for the same path gets the same object. JSON goes through SceneFile, which calls back
 * here for the templates and assets a file names, so one load can start others; other extensions
 * go to the registered loaders. The store owns the objects and hands out plain pointers, good
 * until Clear or, for a template, until AddPrefab replaces it. Roots must be set before the first
 * load.
 */
#include "platform/content/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

Content& Content::Get() {
    static Content c;
    return c;
}

void Content::UseDefaultRoots(const std::string& extra) {
    roots_.clear();
    if (!extra.empty()) roots_.push_back(extra);
#ifdef GAME_BUILT_CONTENT
    roots_.push_back(GAME_BUILT_CONTENT);
#endif
#ifdef GAME_SOURCE_CONTENT
    roots_.push_back(GAME_SOURCE_CONTENT);
#endif
}

// A ".." anywhere refuses the path, even inside a name such as "a..b.png". The error_code form of
// the check makes a root that cannot be read count as no match instead of throwing.
std::optional<std::string> Content::Resolve(const std::string& rel) const {
    // Content paths never leave their root.
    if (rel.empty() || rel[0] == '/' || rel.find("..") != std::string::npos) return std::nullopt;
    for (auto& r : roots_) {
        fs::path p = fs::path(r) / rel;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

// On failure `out` keeps its old text. An empty file is a success with empty text.
bool Content::ReadText(const std::string& rel, std::string& out) const {
    auto p = Resolve(rel);
    if (!p) return false;
    std::ifstream f(*p, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

void Content::RegisterFileLoader(const std::string& ext, FileLoader loader) {
    loaders_[ext] = std::move(loader);
}

Asset* Content::Adopt(std::unique_ptr<Asset> a) {
    Asset* raw = a.get();
    adopted_.push_back(std::move(a));
    return raw;
}

// The cache key is the path as asked, and only successes are kept, so a failed path is tried again
// on the next call.
Asset* Content::LoadAsset(const std::string& path, std::type_index type, bool (*accepts)(Asset*),
                          const std::string& context, std::string* why) {
    auto fail = [&](const std::string& reason) -> Asset* {
        if (why)
            *why = reason;
        else
            Log::Error((context.empty() ? std::string() : context + ": ") + reason);
        return nullptr;
    };
    auto it = assets_.find(path);
    if (it == assets_.end()) {
        std::string ext = fs::path(path).extension().string();
        std::unique_ptr<Asset> a;
        if (ext.empty() || ext == ".json") {
            std::string rel = ext.empty() ? path + ".json" : path;
            std::string text;
            if (!ReadText(rel, text)) return fail("missing asset '" + path + "'");
            ContentErrors errors;
            a = SceneFile::BuildAssetFromText(text, rel, errors);
            if (!errors.Empty()) {
                errors.LogAll();
                return fail("asset '" + path + "' was refused");
            }
        } else {
            auto l = loaders_.find(ext);
            if (l == loaders_.end()) return fail("no loader for '" + ext + "' files (asset '" + path + "')");
            auto full = Resolve(path);
            if (!full) return fail("missing asset '" + path + "'");
            std::string error;
            a = l->second(*full, error);
            if (!a) return fail("asset '" + path + "' could not be read: " + error);
        }
        a->path = path;
        it = assets_.emplace(path, std::move(a)).first;
    }
    // Checked after caching: an asset asked for as the wrong type stays stored for a caller that
    // wants the right one.
    if (accepts && !accepts(it->second.get())) return fail("asset '" + path + "' has the wrong type");
    (void)type;
    return it->second.get();
}

const SceneObject* Content::Prefab(const std::string& path, const std::string& context, std::string* why) {
    auto it = prefabs_.find(path);
    if (it != prefabs_.end()) return it->second.get();
    auto fail = [&](const std::string& reason) -> const SceneObject* {
        if (why)
            *why = reason;
        else
            Log::Error((context.empty() ? std::string() : context + ": ") + reason);
        return nullptr;
    };
    for (auto& l : loadingPrefabs_)
        if (l == path) return fail("template '" + path + "' contains itself");
    std::string rel = "prefabs/" + path + ".json";
    std::string text;
    if (!ReadText(rel, text)) return fail("missing template '" + path + "'");
    // The path is listed just while its file is built, because building asks for nested templates:
    // if A holds B and B holds A, the second request for A finds it here and fails instead of
    // recursing without end.
    loadingPrefabs_.push_back(path);
    ContentErrors errors;
    auto root = SceneFile::BuildPrefabFromText(text, rel, errors);
    loadingPrefabs_.pop_back();
    if (!errors.Empty() || !root) {
        errors.LogAll();
        return fail("template '" + path + "' was refused");
    }
    return AddPrefab(path, std::move(root));
}

// Replacing a template destroys the one stored under the path before, so pointers to it must be
// gone by then.
const SceneObject* Content::AddPrefab(const std::string& path, std::unique_ptr<SceneObject> root) {
    auto* raw = root.get();
    prefabs_[path] = std::move(root);
    return raw;
}

// Roots and loaders stay.
void Content::Clear() {
    prefabs_.clear();
    assets_.clear();
    adopted_.clear();
}

}  // namespace eng
