#pragma once
// Base of every behaviour and component. The engine calls, in order: Awake (when the object is first active),
// OnEnable, Start (before its first Update), FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, and the
// physics callbacks. Cloning makes a new behaviour of the type and copies the fields it declares
// (CopyFields): runtime state is never copied, it starts as the constructor makes it.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Task.h"

namespace eng {

class Behaviour;
class Collider2D;
struct Collision2D;
class FoldReader;
class FoldWriter;

namespace detail {
uint32_t NewComponentKind();
// test(b) for the first behaviour of each type record, the remembered answer for the others.
bool IsComponentKind(const Behaviour* b, uint32_t kind, bool (*test)(const Behaviour*));
}  // namespace detail

class Behaviour : public Object {
public:
    Behaviour() = default;
    // Behaviours are made by their type's create and filled through Fields, never copied.
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override = default;

    SceneObject* gameObject() const { return go_; }
    const TypeInfo* Type() const { return type_; }
    std::string DebugName() const override { return go_ ? go_->name : std::string("behaviour"); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const {
        return enabled_ && go_ && go_->activeInHierarchy() && !go_->IsTemplate();
    }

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
    // Called on a clone once its declared fields were copied from `source` (references remapped), before its
    // lifecycle starts: for a value a copy needs that content does not set. Nothing by default.
    virtual void OnCloned(const Behaviour& source) { (void)source; }

    // Timed tasks owned by this behaviour. Starting one on an inactive object logs a warning and does
    // nothing.
    TaskHandle StartCoroutine(Task task);
    void StopCoroutine(TaskHandle handle);
    void StopAllCoroutines();

    // Delayed calls by name, in scaled time. A repeating call first runs after `delay`, then every `rate`.
    void Invoke(const std::string& name, std::function<void()> fn, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    // Sets a repeating call aside while it has nothing to do: it keeps its schedule (and IsInvoking) but is
    // not run until ResumeInvoke. The engine may still run it now and then (after a frame longer than its
    // rate), so it must be harmless to run. False when the call is faster than the frames and stays as it is.
    bool SuspendInvoke(const std::string& name);
    void ResumeInvoke(const std::string& name);

    // Folding (World::FoldChildren): whether this behaviour may be freed with its inactive object and made
    // again as a copy of `source`, the template behaviour it was copied from, plus what SaveFolded keeps. The
    // copy is not woken or started again (the engine restores those steps as they were): RestoreFolded puts
    // back the run-time state, delayed calls included. No by default.
    virtual bool Foldable(const Behaviour& source) const {
        (void)source;
        return false;
    }
    virtual void SaveFolded(FoldWriter& w) const { (void)w; }
    virtual void RestoreFolded(FoldReader& r) { (void)r; }
    // A delayed call's schedule, for SaveFolded and RestoreFolded (a call that is not there is written as
    // such and not restored).
    void SaveInvoke(const std::string& name, FoldWriter& w) const;
    void RestoreInvoke(const std::string& name, std::function<void()> fn, FoldReader& r);

    // Shortcuts onto the owning object.
    template <class T>
    T* GetComponent() const {
        return go_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return go_->GetComponentInParent<T>(includeInactive);
    }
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
    friend class InvokeScheduler;
    friend bool detail::IsComponentKind(const Behaviour*, uint32_t, bool (*)(const Behaviour*));
    SceneObject* go_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyedCalled_ = false;
    bool exactType_ = false;            // type_ is the record of its own class
    uint8_t phases_ = kAllFramePhases;  // the frame calls its type has code for (FramePhase bits)
    int phaseIndex_[3] = {-1, -1, -1};  // its place in the world's list of each while enabled
    uint32_t invokes_ = 0;              // its first delayed call (the scheduler's slot + 1; 0: none)
};

namespace detail {
// dynamic_cast is slow (it compares type names level by level) and GetComponent asks it about every behaviour
// it passes, so the answer is kept per type record and kind.
template <class T>
T* ComponentAs(Behaviour* b) {
    static const uint32_t kind = NewComponentKind();
    if (!IsComponentKind(b, kind, [](const Behaviour* x) { return dynamic_cast<const T*>(x) != nullptr; }))
        return nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return static_cast<T*>(b);
    else
        return dynamic_cast<T*>(b);
}
}  // namespace detail

}  // namespace eng
