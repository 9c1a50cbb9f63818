#pragma once
// The build list and scene loading. Loads and unloads are applied at the end of the frame in which they are
// asked for; a single load replaces every loaded scene, an additive one adds to them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace eng {

enum class LoadSceneMode { Single, Additive };

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    Scene* scene = nullptr;  // the loaded scene, once done
};

// A load that was refused: what was asked for, and the errors the refusal logged (the reasons first).
struct SceneLoadFailure {
    std::string name;
    std::string path;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::vector<std::string> errors;
};

struct BuildEntry {
    std::string name;
    std::string path;  // content path under content/, without ".json"
};

class World;

class SceneManager {
public:
    explicit SceneManager(World& w) : world_(w) {}

    void SetBuildList(std::vector<BuildEntry> list) { build_ = std::move(list); }
    const std::vector<BuildEntry>& BuildList() const { return build_; }
    int SceneCountInBuildSettings() const { return int(build_.size()); }
    // Index of a scene of the build list by name, or -1.
    int BuildIndexOf(const std::string& name) const;

    // Fills a scene from its content file; set by the content loader. Returns false (with errors logged)
    // when the file is refused.
    using Builder = std::function<bool(Scene& scene)>;
    void SetBuilder(Builder b) { builder_ = std::move(b); }

    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // By build-list name, or by content path ("scenes/demo/audio" or "demo/audio").
    void LoadScene(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    // An additive load on behalf of `owner` (a level's companion scenes). Refused with an error naming the
    // scenes when it would close a cycle (the scene is `owner` or one of the scenes that pulled `owner` in),
    // when the same scene is loaded already, or when companions nest deeper than kMaxCompanionDepth.
    void LoadCompanionScene(const std::string& nameOrPath, const Scene& owner);
    static constexpr size_t kMaxCompanionDepth = 8;
    // Loads at once, outside the frame (start-up, tests), together with the scenes it asks for while it wakes
    // (a level's companions), as a load at the end of a frame would. Returns the scene or nullptr when
    // refused.
    Scene* LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const { return active_; }
    void SetActiveScene(Scene* s) { active_ = s; }
    int sceneCount() const;
    Scene* GetSceneAt(int i) const;
    Scene* GetSceneByName(const std::string& name) const;
    bool HasPendingLoads() const { return !pending_.empty(); }

    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    // A load was refused (after its errors were logged); the loaded scenes are as they were.
    Event<const SceneLoadFailure&> sceneLoadFailed;

    // Applies pending loads and unloads; called by the frame at its end.
    void ApplyPending();

private:
    struct Pending {
        bool unload = false;
        std::string path;
        std::string name;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        Scene* target = nullptr;
        std::shared_ptr<AsyncOperation> op;
        bool companion = false;
        std::vector<std::string> companionOf;  // the requesting scene's chain and the requesting scene
    };
    // Why a companion load must be refused, or empty.
    std::string CompanionProblem(const Pending& p) const;
    Scene* Refuse(const Pending& p, std::vector<std::string> errors);
    bool Resolve(const std::string& nameOrPath, std::string& name, std::string& path, int& index) const;
    Scene* DoLoad(const Pending& p);
    Scene* LoadWithRequests(const Pending& p);
    World& world_;
    std::vector<BuildEntry> build_;
    std::vector<Pending> pending_;
    Builder builder_;
    Scene* active_ = nullptr;
    uint64_t nextHandle_ = 1;
};

}  // namespace eng
