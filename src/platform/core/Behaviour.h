#pragma once
// Base of every behaviour and component. The engine calls, in order: Awake (when the object is first active),
// OnEnable, Start (before its first Update), FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, and the
// physics callbacks. Copying a behaviour (cloning) copies its fields, never its runtime state.
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Task.h"

namespace eng {

class Collider2D;
struct Collision2D;

class Behaviour : public Object {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Object(o), enabled_(o.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override = default;

    SceneObject* gameObject() const { return go_; }
    const TypeInfo* Type() const { return type_; }
    std::string DebugName() const override { return go_ ? go_->name : std::string("behaviour"); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy() && !go_->IsTemplate(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}

    // Timed tasks owned by this behaviour. Starting one on an inactive object logs a warning and does nothing.
    TaskHandle StartCoroutine(Task task);
    void StopCoroutine(TaskHandle handle);
    void StopAllCoroutines();

    // Delayed calls by name, in scaled time. A repeating call first runs after `delay`, then every `rate`.
    void Invoke(const std::string& name, std::function<void()> fn, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Shortcuts onto the owning object.
    template <class T>
    T* GetComponent() const { return go_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const { return go_->GetComponentInParent<T>(includeInactive); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return go_->GetComponentInChildren<T>(includeInactive);
    }
    Vec3 position() const { return go_->position(); }

    bool HasStarted() const { return started_; }
    bool HasAwakened() const { return awakened_; }

private:
    friend class World;
    friend class SceneObject;
    SceneObject* go_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyedCalled_ = false;
    int activeIndex_ = -1;
};

}  // namespace eng
