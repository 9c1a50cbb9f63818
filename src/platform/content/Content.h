#pragma once
// Content lookup and the asset store. Content is read from a list of roots, first match wins: an extra folder
// given on the command line, the built content next to the binary (generated art, sound, expanded tiles),
// then the source tree's content folder.
//
// Paths are relative to a root: "scenes/level1" (".json" implied for scenes, prefabs and data assets),
// "art/characters/player_down_0.png". Data assets are JSON files {"type": "TypeName", fields...}; media files
// are loaded by loaders that the media modules register by file extension.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/SceneObject.h"

namespace eng {

class Content {
public:
    static Content& Get();

    void SetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    const std::vector<std::string>& Roots() const { return roots_; }
    // Roots from the build (built content, then source content), with `extra` in front when given.
    void UseDefaultRoots(const std::string& extra = {});
    // Full path of the first root that has the file, or nullopt.
    std::optional<std::string> Resolve(const std::string& relPath) const;
    bool ReadText(const std::string& relPath, std::string& out) const;

    // Loads (once) the asset at `path`; nullptr with an error logged naming `context` when it fails, or, when
    // `why` is given, with the reason put there for the caller to report.
    Asset* LoadAsset(const std::string& path, std::type_index type, bool (*accepts)(Asset*),
                     const std::string& context = {}, std::string* why = nullptr);
    template <class T>
    T* Load(const std::string& path, const std::string& context = {}) {
        return static_cast<T*>(LoadAsset(
            path, typeid(T), [](Asset* a) { return dynamic_cast<T*>(a) != nullptr; }, context));
    }
    // Adopts an asset built in code (inline assets, tests).
    Asset* Adopt(std::unique_ptr<Asset> a);

    // Media loaders by extension (".png", ".wav"). The loader returns nullptr and fills `error` on failure.
    using FileLoader = std::function<std::unique_ptr<Asset>(const std::string& fullPath, std::string& error)>;
    void RegisterFileLoader(const std::string& extension, FileLoader loader);

    // Templates: the root of prefabs/<path>.json, loaded once. Never part of a scene. Failures are told as
    // LoadAsset's are (the errors inside a refused template are logged in any case).
    const SceneObject* Prefab(const std::string& path, const std::string& context = {},
                              std::string* why = nullptr);
    // Adds a template made in code under a path.
    const SceneObject* AddPrefab(const std::string& path, std::unique_ptr<SceneObject> root);

    // Forgets every cached asset and template (tests).
    void Clear();

private:
    std::vector<std::string> roots_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::vector<std::unique_ptr<Asset>> adopted_;
    std::map<std::string, std::unique_ptr<SceneObject>> prefabs_;
    std::vector<std::string> loadingPrefabs_;
    std::map<std::string, FileLoader> loaders_;
};

}  // namespace eng
