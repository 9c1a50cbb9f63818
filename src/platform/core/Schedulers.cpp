#include "platform/core/Schedulers.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace eng {
namespace {
TaskScheduler::Entry* g_current = nullptr;

TaskScheduler::Entry* RequireCurrent() {
    if (!g_current) Log::Error("A task waited outside the task scheduler; start it with StartCoroutine.");
    return g_current;
}
}  // namespace

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Task failed: ") + e.what());
    } catch (...) {
        Log::Error("Task failed with an unknown exception");
    }
    if (g_current) g_current->cancelled = true;
}

namespace detail {
void ParkNextFrame(std::coroutine_handle<> h) {
    if (auto* e = RequireCurrent()) {
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Frame;
        e->frame = Time::frameCount;
    }
}
void ParkScaled(std::coroutine_handle<> h, double s) {
    if (auto* e = RequireCurrent()) {
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Scaled;
        e->until = Time::time + s;
        e->frame = Time::frameCount;
    }
}
void ParkRealtime(std::coroutine_handle<> h, double s) {
    if (auto* e = RequireCurrent()) {
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Real;
        e->until = Time::RealtimeSinceStartup() + s;
        e->frame = Time::frameCount;
    }
}
void ParkUntil(std::coroutine_handle<> h, std::function<bool()> pred) {
    if (auto* e = RequireCurrent()) {
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Until;
        e->pred = std::move(pred);
        e->frame = Time::frameCount;
    }
}
}  // namespace detail

TaskScheduler::Entry* TaskScheduler::Current() { return g_current; }

void TaskScheduler::Run(Entry* e) {
    Entry* prev = g_current;
    g_current = e;
    e->running = true;
    e->wait = Entry::Wait::None;
    auto h = e->leaf;
    h.resume();
    e->running = false;
    g_current = prev;
}

TaskHandle TaskScheduler::Start(Behaviour* owner, Task task) {
    if (!task.Valid() || task.Done()) return {};
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->owner.SetObject(owner);
    e->ownerPtr = owner;
    e->leaf = task.GetHandle();
    e->root = std::move(task);
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    ++depth_;
    Run(raw);
    --depth_;
    TaskHandle h{raw->id};
    if (raw->root.Done() || raw->cancelled) {
        if (depth_ == 0)
            std::erase_if(entries_, [&](auto& x) { return x.get() == raw; });
        else
            raw->cancelled = true;
    }
    return h;
}

void TaskScheduler::Stop(uint64_t id) {
    for (auto& e : entries_)
        if (e->id == id) e->cancelled = true;
}

void TaskScheduler::StopOwner(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e->ownerPtr == owner) e->cancelled = true;
    if (depth_ == 0)
        std::erase_if(entries_, [](auto& e) { return e->cancelled && !e->running; });
}

void TaskScheduler::ResumeDue() {
    ++depth_;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->cancelled || e->root.Done()) continue;
        if (!e->owner.GetObject()) {
            e->cancelled = true;
            continue;
        }
        if (e->frame >= Time::frameCount) continue;  // parked this frame
        bool due = false;
        switch (e->wait) {
            case Entry::Wait::None: due = true; break;
            case Entry::Wait::Frame: due = true; break;
            case Entry::Wait::Scaled: due = Time::time >= e->until - 1e-9; break;
            case Entry::Wait::Real: due = Time::RealtimeSinceStartup() >= e->until - 1e-9; break;
            case Entry::Wait::Until: due = e->pred && e->pred(); break;
        }
        if (due && !e->cancelled) Run(e);
    }
    --depth_;
    if (depth_ == 0) std::erase_if(entries_, [](auto& e) { return e->cancelled || e->root.Done(); });
}

size_t TaskScheduler::Count() const {
    size_t c = 0;
    for (auto& e : entries_) c += !e->cancelled && !e->root.Done();
    return c;
}

void InvokeScheduler::Add(Behaviour* owner, const std::string& name, std::function<void()> fn, double at,
                          double rate) {
    Call c;
    c.owner.SetObject(owner);
    c.ownerPtr = owner;
    c.name = name;
    c.fn = std::move(fn);
    c.at = at;
    c.rate = rate;
    c.seq = ++seq_;
    calls_.push_back(std::move(c));
}

void InvokeScheduler::Cancel(const Behaviour* owner, const std::string* name) {
    for (auto& c : calls_)
        if (c.ownerPtr == owner && (!name || c.name == *name)) c.cancelled = true;
    if (depth_ == 0) std::erase_if(calls_, [](auto& c) { return c.cancelled; });
}

bool InvokeScheduler::Has(const Behaviour* owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](auto& c) { return !c.cancelled && c.ownerPtr == owner && c.name == name; });
}

void InvokeScheduler::RunDue() {
    ++depth_;
    // Due calls run in the order of their due time, then of scheduling.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && Time::time >= calls_[i].at - 1e-9) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return calls_[a].at != calls_[b].at ? calls_[a].at < calls_[b].at : calls_[a].seq < calls_[b].seq;
    });
    for (size_t i : due) {
        Call& c = calls_[i];
        if (c.cancelled) continue;
        auto* b = static_cast<Behaviour*>(c.owner.GetObject());
        if (!b) {
            c.cancelled = true;
            continue;
        }
        if (c.rate < 0) c.cancelled = true;
        else c.at += c.rate > 0 ? c.rate : Time::deltaTime;
        // Calls on inactive objects are skipped, like the engine skips their updates.
        if (!b->gameObject() || !b->gameObject()->activeInHierarchy()) continue;
        auto fn = calls_[i].fn;  // the vector may grow during the call
        fn();
    }
    --depth_;
    std::erase_if(calls_, [](auto& c) { return c.cancelled; });
}

}  // namespace eng
