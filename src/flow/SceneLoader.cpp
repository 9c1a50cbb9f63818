#include "flow/SceneLoader.h"

#include "platform/content/Content.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

namespace {
SceneRef RefFor(const std::string& name) {
    World* w = World::Current();
    return {name, w ? w->Scenes().BuildIndexOf(name) : -1};
}
}  // namespace

void SceneLoader::Fields(FieldVisitor& v) {
    v("managerObject", managerObject);
    // Companion scenes lie outside the build list, which a scene-reference field refuses, so the list is read
    // as names: build-list names or content paths.
    std::vector<std::string> names;
    names.reserve(runtimeScenes.size());
    for (auto& r : runtimeScenes) names.push_back(r.name);
    v("runtimeScenes", names);
    runtimeScenes.clear();
    for (auto& n : names) runtimeScenes.push_back(RefFor(n));
}

std::string SceneLoader::Validate() const {
    if (runtimeScenes.size() > kMaxRuntimeScenes)
        return "runtimeScenes: at most " + std::to_string(kMaxRuntimeScenes) + " companion scenes, not " +
               std::to_string(runtimeScenes.size());
    for (size_t i = 0; i < runtimeScenes.size(); ++i) {
        const SceneRef& r = runtimeScenes[i];
        for (size_t k = 0; k < i; ++k)
            if (runtimeScenes[k].name == r.name)
                return "runtimeScenes[" + std::to_string(i) + "]: '" + r.name + "' is listed twice";
        if (r.buildIndex >= 0) continue;
        std::string path = r.name.rfind("scenes/", 0) == 0 ? r.name : "scenes/" + r.name;
        if (r.name.empty() || !Content::Get().Resolve(path + ".json"))
            return "runtimeScenes[" + std::to_string(i) + "]: no scene '" + r.name +
                   "' in the build list or under content/scenes/";
    }
    return {};
}

void SceneLoader::Awake() {
    // A plain additive load: the companions come in at the end of this frame, the base scene stays active.
    // Loaded on behalf of this scene, so that a companion listing a scene above it is refused, not looped.
    Scene* own = gameObject()->GetScene();
    for (const SceneRef& r : runtimeScenes) {
        if (own)
            Scenes().LoadCompanionScene(r.name, *own);
        else
            Scenes().LoadScene(r.name, LoadSceneMode::Additive);
    }
}

void SceneLoader::LoadScene(const SceneRef& sceneToLoad) {
    Scenes().LoadScene(sceneToLoad.name, LoadSceneMode::Single);
}

void SceneLoader::LoadScene(const std::string& sceneToLoad) {
    Scenes().LoadScene(sceneToLoad, LoadSceneMode::Single);
}

void SceneLoader::LoadScene(int sceneToLoad) {
    Scenes().LoadScene(sceneToLoad, LoadSceneMode::Single);
}

void SceneLoader::LoadScenes(const std::vector<SceneRef>& loadScenes,
                             const std::vector<SceneRef>& unloadScenes, bool enableBaseScene) {
    SceneManager& sm = Scenes();
    for (const SceneRef& r : unloadScenes)
        if (Scene* s = sm.GetSceneByName(r.name)) sm.UnloadSceneAsync(s);
    for (const SceneRef& r : loadScenes) sm.LoadSceneAsync(r.name, LoadSceneMode::Additive);
    Scene* active = sm.GetActiveScene();
    if (!active) return;
    SceneObject* keep = managerObject.Get();
    for (SceneObject* root : active->GetRootObjects())
        if (root != keep) root->SetActive(enableBaseScene);
}

}  // namespace game
