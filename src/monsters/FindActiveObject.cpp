/*
 * Walks the object trees of the loaded scenes and returns the first active object whose name
 * matches exactly, or null without a world or a match.
 */
#include "monsters/FindActiveObject.h"

#include "platform/core/World.h"

namespace game {

namespace {
eng::SceneObject* Search(eng::SceneObject* o, const std::string& name) {
    // An inactive object ends its whole branch, so nothing beneath it is visited.
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (eng::SceneObject* f = Search(o->GetChild(i), name)) return f;
    return nullptr;
}
}  // namespace

eng::SceneObject* FindActiveObject(const std::string& name) {
    eng::World* w = eng::World::Current();
    if (!w) return nullptr;
    for (auto& scene : w->LoadedScenes())
        for (auto& root : scene->RootObjects())
            if (eng::SceneObject* f = Search(root.get(), name)) return f;
    return nullptr;
}

}  // namespace game
