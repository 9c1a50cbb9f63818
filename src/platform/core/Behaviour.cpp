#include "platform/core/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/core/Schedulers.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (go_ && !go_->IsTemplate() && World::Current()) World::Current()->OnEnabledChanged(this);
}

TaskHandle Behaviour::StartCoroutine(Task task) {
    if (!go_ || !go_->activeInHierarchy() || go_->IsTemplate()) {
        Log::Warning("Coroutine couldn't be started because the object '" + DebugName() + "' is inactive!", this);
        return {};
    }
    return World::Current()->Tasks().Start(this, std::move(task));
}

void Behaviour::StopCoroutine(TaskHandle h) {
    if (h) World::Current()->Tasks().Stop(h.id);
}
void Behaviour::StopAllCoroutines() { World::Current()->Tasks().StopOwner(this); }

void Behaviour::Invoke(const std::string& name, std::function<void()> fn, float delay) {
    World::Current()->Invokes().Add(this, name, std::move(fn), Time::time + delay, -1);
}
void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate) {
    World::Current()->Invokes().Add(this, name, std::move(fn), Time::time + delay, rate);
}
void Behaviour::CancelInvoke(const std::string& name) { World::Current()->Invokes().Cancel(this, &name); }
void Behaviour::CancelInvoke() { World::Current()->Invokes().Cancel(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return World::Current()->Invokes().Has(this, name); }

}  // namespace eng
