#pragma once
// A node of a scene: transform (local position, euler angles in degrees, scale), parent and children, active
// flag, name, tag, layer, and its behaviours. Objects own their children and behaviours; scenes own roots.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace eng {

class Behaviour;
class Scene;
class TransformWatcher;
class World;

namespace detail {
// `b` as a T, or null (defined with Behaviour).
template <class T>
T* ComponentAs(Behaviour* b);
}  // namespace detail

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(const std::string& t) const { return tag == t; }
    std::string DebugName() const override { return name; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    SceneObject* Root();
    size_t ChildCount() const { return children_.size(); }
    SceneObject* GetChild(size_t i) const { return children_[i].get(); }
    // Finds a descendant by a slash-separated path of names ("Body/Head").
    SceneObject* Find(const std::string& path) const;
    int SiblingIndex() const;
    // Reparents (nullptr: to the scene root). With worldPositionStays the world transform is kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // True when this is `other` or lies below it.
    bool IsChildOf(const SceneObject* other) const;
    Scene* GetScene() const { return scene_; }
    // Templates (prefab contents) never run behaviours.
    bool IsTemplate() const { return scene_ == nullptr; }

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Local transform.
    Vec3 localPosition() const { return localPos_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalEulerAngles(Vec3 e);
    void SetLocalScale(Vec3 s);
    // World transform.
    Vec3 position() const { return LocalToWorld().t; }
    void SetPosition(Vec3 p);
    Vec3 eulerAngles() const { return LocalToWorld().EulerAngles(); }
    void SetEulerAngles(Vec3 e);
    void SetPositionAndEuler(Vec3 p, Vec3 e);
    Vec3 lossyScale() const { return LocalToWorld().LossyScale(); }
    Vec3 up() const { return LocalToWorld().Vector({0, 1, 0}).Normalized(); }
    Vec3 right() const { return LocalToWorld().Vector({1, 0, 0}).Normalized(); }
    Vec3 forward() const { return LocalToWorld().Vector({0, 0, 1}).Normalized(); }
    const Affine& LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Point(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Point(world); }
    Vec3 TransformDirection(Vec3 local) const { return LocalToWorld().Vector(local); }

    // Behaviours.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto b = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = b.get();
        AttachComponent(std::move(b), TypeRegistry::Of<T>());
        return raw;
    }
    // Attaches an already made behaviour (the loader and cloning use this).
    Behaviour* AttachComponent(std::unique_ptr<Behaviour> b, const TypeInfo* type);
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> r;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t) r.push_back(t);
        return r;
    }
    // Self first, then ancestors. Without includeInactive, inactive objects are passed over.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Self first, then descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> r;
        CollectInChildren<T>(r, includeInactive);
        return r;
    }

    // Calls fn on this object and every descendant, parents before children.
    template <class F>
    void ForEachInTree(F&& fn) {
        fn(this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
    }

    // Adds a child to an object that is not in a scene yet (building templates and clones).
    void AdoptChild(std::unique_ptr<SceneObject> child);
    // The template node this one was copied from (null when it was not made by cloning).
    const SceneObject* Source() const { return source_; }

    // Watchers hear of every change of this node's world transform until they are removed or their owner is
    // destroyed. A watcher added twice hears once.
    void AddTransformWatcher(TransformWatcher* watcher, const Object* owner);
    void RemoveTransformWatcher(const TransformWatcher* watcher);

    // Physics colliders ask to hear about moves of their node (and its ancestors' moves).
    void SetNotifyTransform(bool on) { notifyTransform_ = on; }
    bool NotifiesTransform() const { return notifyTransform_; }
    // Bumped whenever the world transform may have changed.
    uint32_t TransformVersion() const { return transformVersion_; }

private:
    friend class World;
    friend class Scene;
    friend class SceneManager;
    template <class T>
    void CollectInChildren(std::vector<T*>& r, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t) r.push_back(t);
        for (auto& c : children_) c->CollectInChildren<T>(r, includeInactive);
    }
    void MarkDirty();
    void TellWatchers();
    void TellWatchersDestroyed();
    void SetSceneRecursive(Scene* s);
    void UpdateActiveInHierarchy();
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    const SceneObject* source_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    struct Watch {
        TransformWatcher* watcher;
        RefBase owner;
    };
    std::unique_ptr<std::vector<Watch>> watches_;  // none for most nodes
    Vec3 localPos_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool worldDirty_ = true;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool notifyTransform_ = false;
    bool queuedMoved_ = false;
    uint32_t transformVersion_ = 0;
    mutable uint32_t siblingHint_ =
        0;  // where SiblingIndex last found this node (a scene has thousands of roots)
};

}  // namespace eng
