#pragma once
// The running game: loaded scenes, the frame, lifecycle dispatch, deferred destroys, tasks and delayed calls.
// One World is current at a time (tests make their own); the free functions below act on it.
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCopy.h"
#include "platform/core/Module.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace eng {

class TaskScheduler;
class InvokeScheduler;
class FoldedChildren;
class FoldWriter;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    static World* Current();

    // One frame of `dt` seconds of unscaled time, in this order: input; pending starts; fixed steps
    // (FixedUpdate, then modules: transform sync, physics step, callbacks); pending starts; Update; tasks and
    // delayed calls; LateUpdate; render; end of frame (due delayed destroys, destroys, scene loads).
    void Frame(float dt);

    // Modules, called in the order added.
    template <class T>
    T* AddModule(std::unique_ptr<T> m) {
        T* raw = m.get();
        modules_.push_back(std::move(m));
        moduleCache_.clear();
        return raw;
    }
    // The first module that is a T; components ask on every enable, so answers are kept.
    template <class T>
    T* GetModule() const {
        for (auto& [type, module] : moduleCache_)
            if (type == &typeid(T)) return static_cast<T*>(module);
        T* found = nullptr;
        for (auto& m : modules_)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        moduleCache_.push_back({&typeid(T), found});
        return found;
    }

    SceneManager& Scenes() { return scenes_; }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return loaded_; }
    // A new empty scene, made active when no scene is.
    Scene* CreateScene(const std::string& name);
    // Destroys a scene's objects now (OnDisable, OnDestroy) and forgets it.
    void UnloadSceneNow(Scene* s);

    // A new object at the root of `scene` (the active scene when null), or under `parent`.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr, Scene* scene = nullptr);
    // Puts a detached object tree into a scene and runs its lifecycle.
    SceneObject* AddToScene(std::unique_ptr<SceneObject> obj, SceneObject* parent = nullptr,
                            Scene* scene = nullptr);
    // Deep copy of a template: every behaviour's declared fields (CopyFields), references into the template
    // remapped to the copy, the root named "<name>(Clone)". Placed at a world position and rotation.
    SceneObject* Instantiate(const SceneObject* original, Vec3 position, Vec3 euler,
                             SceneObject* parent = nullptr);
    // Keeps the template's local transform under `parent` (or the scene root).
    SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
    // A detached deep copy (no lifecycle yet); used by Instantiate and the content loader.
    static std::unique_ptr<SceneObject> CloneTree(const SceneObject* original);
    // Template parts and their copies, sorted by template part once a copy is made.
    using CloneMap = eng::CloneMap;

    // Destroys an object (with its children) or a behaviour at the end of the frame, or after a delay in
    // scaled seconds.
    void Destroy(Object* o, float delay = 0);

    // Folding (Fold.h): frees the children of the inactive `parent` that can be made again exactly as they
    // are (leaves that are copies of template nodes, whose behaviours are all Foldable) and appends what that
    // takes to `out`. Returns how many it folded. Nobody is told: to the game the children merely sleep.
    int FoldChildren(SceneObject* parent, FoldedChildren& out);  // `out` must be empty
    // Makes the folded children again in their places among `parent`'s children (which must be as the fold
    // left them) and empties `folded`. `parent` must still be inactive; its activation wakes them as usual.
    void UnfoldChildren(SceneObject* parent, FoldedChildren& folded);

    // The first in the order of FindObjectsOfType; the walk stops there.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& s : loaded_)
            for (auto& r : s->roots_)
                if (T* t = FindInTree<T>(r.get(), includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> r;
        ForEachBehaviour(includeInactive, [&](Behaviour* b) {
            if (auto* t = detail::ComponentAs<T>(b)) r.push_back(t);
        });
        return r;
    }
    // Where a behaviour comes in the walk of FindObjectsOfType: its scene's place in load order, the child
    // index at each level from the root down, its place on its object. Keys compare lexicographically; empty
    // for a behaviour outside this world's loaded scenes.
    std::vector<size_t> FindOrderKey(const Behaviour* b) const;
    // Visits behaviours of every loaded scene in load order, depth first in child order.
    template <class F>
    void ForEachBehaviour(bool includeInactive, F&& fn) const {
        for (auto& s : loaded_)
            for (auto& r : s->roots_) VisitTree(r.get(), includeInactive, fn);
    }

    TaskScheduler& Tasks() { return *tasks_; }
    InvokeScheduler& Invokes() { return *invokes_; }
    size_t RunningTaskCount() const;

    // Objects whose transform changed and that asked to hear it (physics); taken by the physics module.
    std::vector<SceneObject*> TakeMovedObjects();
    void NotifyMoved(SceneObject* o);

    // Lifecycle hooks used by SceneObject and Behaviour.
    void OnActiveChanged(SceneObject* o, bool nowActive);
    void OnComponentAttached(Behaviour* b);
    void OnEnabledChanged(Behaviour* b);
    void ProcessDestroys();
    void RunPendingStarts();
    int64_t FrameCount() const { return frame_; }

private:
    template <class T>
    static T* FindInTree(SceneObject* o, bool includeInactive) {
        if (!includeInactive && !o->activeInHierarchy()) return nullptr;
        for (auto& c : o->components_)
            if (auto* t = detail::ComponentAs<T>(c.get())) return t;
        for (auto& ch : o->children_)
            if (T* t = FindInTree<T>(ch.get(), includeInactive)) return t;
        return nullptr;
    }
    template <class F>
    static void VisitTree(SceneObject* o, bool includeInactive, F& fn) {
        if (!includeInactive && !o->activeInHierarchy()) return;
        for (auto& c : o->components_) fn(c.get());
        for (auto& ch : o->children_) VisitTree(ch.get(), includeInactive, fn);
    }
    // The copy's nodes and new behaviours (fields not copied yet), each behaviour beside its original in
    // `made`.
    static std::unique_ptr<SceneObject> CloneNode(const SceneObject* src, CloneMap& map,
                                                  std::vector<std::pair<const Behaviour*, Behaviour*>>& made);
    void Activate(SceneObject* root);
    void Deactivate(SceneObject* root);
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void DestroyNow(SceneObject* o);
    bool CanFold(const SceneObject* o) const;
    void FoldNode(SceneObject* o, uint32_t index, FoldWriter& w);
    void DestroyBehaviourNow(Behaviour* b);
    void CompactPhases();
    friend class SceneManager;

    SceneManager scenes_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    mutable std::vector<std::pair<const std::type_info*, void*>> moduleCache_;
    // For FixedUpdate, Update and LateUpdate: the enabled behaviours on active objects that have code for it,
    // in order of enabling. Disabling leaves a hole until the end of the frame.
    struct PhaseList {
        std::vector<Behaviour*> items;
        size_t holes = 0;
    };
    PhaseList phases_[3];
    std::vector<Ref<Behaviour>> pendingStart_;
    struct DelayedDestroy {
        RefBase target;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RefBase> destroyQueue_;
    std::vector<RefBase> activateSpare_;  // storage of the lists Activate, Deactivate and DestroyNow make
    std::vector<SceneObject*> treeSpare_;
    std::vector<RefBase> moved_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<InvokeScheduler> invokes_;
    double fixedAccumulator_ = 0;
    int64_t frame_ = 0;
    World* previous_ = nullptr;
};

// Shortcuts onto the current world.
inline SceneObject* Instantiate(const SceneObject* o, Vec3 pos, Vec3 euler, SceneObject* parent = nullptr) {
    return World::Current()->Instantiate(o, pos, euler, parent);
}
inline SceneObject* Instantiate(const SceneObject* o, SceneObject* parent = nullptr) {
    return World::Current()->Instantiate(o, parent);
}
inline void Destroy(Object* o, float delay = 0) {
    World::Current()->Destroy(o, delay);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current()->FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current()->FindObjectsOfType<T>(includeInactive);
}
inline SceneManager& Scenes() {
    return World::Current()->Scenes();
}

}  // namespace eng
