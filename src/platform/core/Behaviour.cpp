/*
 * Hands a behaviour's coroutines and named delayed calls to the schedulers of the current World,
 * passing the behaviour itself as their owner. Only SetEnabled tests that a world is current; the
 * others use it directly. The detail functions remember, per type record, whether a behaviour is
 * of a requested component kind.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Fold.h"
#include "platform/core/Log.h"
#include "platform/core/Schedulers.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {

namespace detail {
uint32_t NewComponentKind() {
    static uint32_t next = 0;
    return next++;
}

bool IsComponentKind(const Behaviour* b, uint32_t kind, bool (*test)(const Behaviour*)) {
    const TypeInfo* t = b->type_;
    // An answer may be shared only when the record is that of the object's own class; otherwise
    // the test runs every time.
    if (!t || !b->exactType_) return test(b);
    auto& known = t->kinds;
    // Kinds are indices: asking for kind 5 of a two-entry table grows it to six, the new zeros
    // meaning not asked yet.
    if (kind >= known.size()) known.resize(kind + 1, 0);
    if (known[kind] == 0) known[kind] = test(b) ? 1 : -1;
    return known[kind] > 0;
}
}  // namespace detail

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (go_ && !go_->IsTemplate() && World::Current()) World::Current()->OnEnabledChanged(this);
}

TaskHandle Behaviour::StartCoroutine(Task task) {
    if (!go_ || !go_->activeInHierarchy() || go_->IsTemplate()) {
        Log::Warning("Coroutine couldn't be started because the object '" + DebugName() + "' is inactive!",
                     this);
        return {};
    }
    return World::Current()->Tasks().Start(this, std::move(task));
}

void Behaviour::StopCoroutine(TaskHandle h) {
    if (h) World::Current()->Tasks().Stop(h.id);
}
void Behaviour::StopAllCoroutines() {
    World::Current()->Tasks().StopOwner(this);
}

void Behaviour::Invoke(const std::string& name, std::function<void()> fn, float delay) {
    // The due time is absolute: a delay of 0.5 at time 10 gives 10.5. The -1 stands where
    // InvokeRepeating passes its rate.
    World::Current()->Invokes().Add(this, name, std::move(fn), Time().time + delay, -1);
}
void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate) {
    World::Current()->Invokes().Add(this, name, std::move(fn), Time().time + delay, rate);
}
void Behaviour::CancelInvoke(const std::string& name) {
    World::Current()->Invokes().Cancel(this, &name);
}
void Behaviour::CancelInvoke() {
    World::Current()->Invokes().Cancel(this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    return World::Current()->Invokes().Has(this, name);
}
bool Behaviour::SuspendInvoke(const std::string& name) {
    return World::Current()->Invokes().Suspend(this, name);
}
void Behaviour::ResumeInvoke(const std::string& name) {
    World::Current()->Invokes().Resume(this, name);
}

void Behaviour::SaveInvoke(const std::string& name, FoldWriter& w) const {
    InvokeScheduler::CallState s;
    const bool has = World::Current()->Invokes().Capture(this, name, s);
    // The flag is written even without a call, so RestoreInvoke, which reads it first, stays in
    // step with the data.
    w.Put(has);
    if (has) w.Put(s);
}

void Behaviour::RestoreInvoke(const std::string& name, std::function<void()> fn, FoldReader& r) {
    if (!r.Get<bool>()) return;
    const auto s = r.Get<InvokeScheduler::CallState>();
    World::Current()->Invokes().Restore(this, name, std::move(fn), s);
}

}  // namespace eng
