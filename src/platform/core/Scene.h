#pragma once
// A loaded scene: its name, build index and root objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace eng {

class Scene {
public:
    std::string name;
    std::string path;     // content path of the scene file, without ".json"
    int buildIndex = -1;  // -1 outside the build list
    uint64_t handle = 0;  // unique per load
    // Paths of the scenes that pulled this one in as a companion, the base scene first; empty for a scene
    // loaded for itself.
    std::vector<std::string> companionOf;

    const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return roots_; }
    std::vector<SceneObject*> GetRootObjects() const;
    bool IsLoaded() const { return loaded_; }
    // Adds a detached root while the scene is being built, before it is loaded.
    void AddRoot(std::unique_ptr<SceneObject> root) { roots_.push_back(std::move(root)); }

private:
    friend class World;
    friend class SceneObject;
    friend class SceneManager;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    bool loaded_ = false;
    bool unloading_ = false;
};

}  // namespace eng
