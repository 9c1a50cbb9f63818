#pragma once
// Loads scenes for everyone else, always replacing every loaded scene: by reference, by name or by build
// index. When it is created it adds the level's companion scenes (`runtimeScenes`, in list order) on top of
// the base scene, which stays the active scene.
//
// Content type "SceneLoader": `managerObject` ("#id" of the base scene's root object holding the managers;
// may be empty), `runtimeScenes` (scene names of the build list, or content paths under scenes/ for scenes
// outside it, such as the shared "ui_companion"; at most kMaxRuntimeScenes, each once). A companion that
// lists a scene above it (itself, or the scene that pulled it in) is refused at load, with an error naming
// the scenes.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace game {

class SceneLoader : public eng::Behaviour {
public:
    static constexpr size_t kMaxRuntimeScenes = 16;

    eng::Ref<eng::SceneObject> managerObject;
    std::vector<eng::SceneRef> runtimeScenes;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;

    // Single loads: by the reference's name, by a scene name (or content path), by build index.
    void LoadScene(const eng::SceneRef& sceneToLoad);
    void LoadScene(const std::string& sceneToLoad);
    void LoadScene(int sceneToLoad);
    // Swaps companion scenes in the background and shows or hides the base scene: unloads `unloadScenes`,
    // adds `loadScenes`, and at once sets the active flag of every root object of the active scene but
    // `managerObject` to `enableBaseScene`.
    void LoadScenes(const std::vector<eng::SceneRef>& loadScenes,
                    const std::vector<eng::SceneRef>& unloadScenes, bool enableBaseScene);
};

}  // namespace game
