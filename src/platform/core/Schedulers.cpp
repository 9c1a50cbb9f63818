/*
 * Runs timed coroutines and delayed calls frame by frame. TaskScheduler::Run publishes an entry as
 * the current one and resumes its innermost coroutine, whose next wait writes its condition back
 * into that entry for ResumeDue to test later. Delayed calls live in reusable slots, while a heap
 * holds their due places; a changed generation number makes a place stale, so the heap need not be
 * searched. RunDue moves the due places into a batch and works through it, and calls set aside
 * catch up from the time of the last run.
 */
#include "platform/core/Schedulers.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace eng {
namespace {
TaskScheduler::Entry* g_current = nullptr;

TaskScheduler::Entry* RequireCurrent() {
    // With no entry to write to, the Park functions store nothing, so the scheduler will not
    // resume that coroutine.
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
    // The exception stops here, so a task awaiting the failed one still goes on to its next wait;
    // the flag then keeps ResumeDue from resuming the entry.
    if (g_current) g_current->cancelled = true;
}

namespace detail {
[[gnu::noinline]] void ResumeOther(std::coroutine_handle<> h) noexcept {
    h.resume();
}

void ParkNextFrame(std::coroutine_handle<> h) {
    if (auto* e = RequireCurrent()) {
        // The waiting coroutine may be a task awaited deep inside the root, so the entry resumes
        // this handle and not the root's.
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Frame;
        e->frame = Time().frameCount;
    }
}
void ParkScaled(std::coroutine_handle<> h, double s) {
    if (auto* e = RequireCurrent()) {
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Scaled;
        e->until = Time().time + s;
        // The frame stamp makes even a wait of 0 seconds last until a later frame.
        e->frame = Time().frameCount;
    }
}
void ParkRealtime(std::coroutine_handle<> h, double s) {
    if (auto* e = RequireCurrent()) {
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Real;
        e->until = Time().RealtimeSinceStartup() + s;
        e->frame = Time().frameCount;
    }
}
void ParkUntil(std::coroutine_handle<> h, std::function<bool()> pred) {
    if (auto* e = RequireCurrent()) {
        e->leaf = h;
        e->wait = TaskScheduler::Entry::Wait::Until;
        e->pred = std::move(pred);
        e->frame = Time().frameCount;
    }
}
}  // namespace detail

TaskScheduler::Entry* TaskScheduler::Current() {
    return g_current;
}

void TaskScheduler::Run(Entry* e) {
    // A running task may start another, which nests Run; the outer entry must be current again
    // when the inner one parks.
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
    // A depth above 0 keeps nested calls from erasing entries while a coroutine is on the stack.
    ++depth_;
    Run(raw);
    --depth_;
    TaskHandle h{raw->id};
    // The task may have ended in its first step. Nested inside another run, its entry is only
    // flagged, and a later sweep removes it.
    if (raw->root.Done() || raw->cancelled) {
        if (depth_ == 0)
            std::erase_if(entries_, [&](auto& x) { return x.get() == raw; });
        else
            raw->cancelled = true;
    }
    return h;
}

// Only sets the flag: the coroutine and its locals live until a sweep erases the entry, so a task
// may stop itself.
void TaskScheduler::Stop(uint64_t id) {
    for (auto& e : entries_)
        if (e->id == id) e->cancelled = true;
}

void TaskScheduler::StopOwner(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e->ownerPtr == owner) e->cancelled = true;
    // Erasing an entry destroys its coroutine frame, which must not happen to one that is still
    // executing.
    if (depth_ == 0) std::erase_if(entries_, [](auto& e) { return e->cancelled && !e->running; });
}

void TaskScheduler::ResumeDue() {
    ++depth_;
    // Tasks started from here on are appended behind n and not visited. Nothing is erased while
    // depth_ is above 0, so the indices hold.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->cancelled || e->root.Done()) continue;
        if (!e->owner.GetObject()) {
            e->cancelled = true;
            continue;
        }
        if (e->frame >= Time().frameCount) continue;  // parked this frame
        bool due = false;
        switch (e->wait) {
            case Entry::Wait::None:
                due = true;
                break;
            case Entry::Wait::Frame:
                due = true;
                break;
            case Entry::Wait::Scaled:
                due = Time().time >= e->until - 1e-9;
                break;
            case Entry::Wait::Real:
                due = Time().RealtimeSinceStartup() >= e->until - 1e-9;
                break;
            case Entry::Wait::Until:
                due = e->pred && e->pred();
                break;
        }
        // The predicate may itself have stopped this task, hence the second look at the flag.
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
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(calls_.size());
        calls_.emplace_back();
    }
    // Taken only after emplace_back, which may move the whole array.
    Call& c = calls_[slot];
    c.owner.SetObject(owner);
    c.ownerPtr = owner;
    c.name = name;
    c.fn = std::move(fn);
    c.at = at;
    c.rate = rate;
    c.seq = ++seq_;
    c.nextOfOwner = owner->invokes_;
    // Links hold slot + 1 so that 0 can end the list: slot 0 is stored as 1. The newest call comes
    // first.
    owner->invokes_ = slot + 1;
    Schedule(slot);
}

template <class F>
void InvokeScheduler::ForEachOfOwner(const Behaviour* owner, F&& fn) {
    for (uint32_t s = owner->invokes_; s;) {
        const uint32_t next = calls_[s - 1].nextOfOwner;  // fn may free the call
        fn(s - 1);
        s = next;
    }
}

void InvokeScheduler::Schedule(uint32_t slot) {
    // Cancelled calls leave stale places behind; drop them before they outnumber the live ones.
    const size_t live = calls_.size() - free_.size();
    // With 10 live calls the queue is rebuilt once it holds more than 84 places.
    if (queue_.size() > 2 * live + 64) {
        std::erase_if(queue_, [&](const Due& d) { return !Current(d); });
        std::make_heap(queue_.begin(), queue_.end(), std::greater<>());
    }
    Call& c = calls_[slot];
    // The raised generation makes any earlier place of this slot stale, so a call has at most one
    // valid place.
    queue_.push_back({c.at, c.seq, slot, ++c.gen});
    std::push_heap(queue_.begin(), queue_.end(), std::greater<>());
}

void InvokeScheduler::Remove(uint32_t slot, bool ownerAlive) {
    Call& c = calls_[slot];
    if (c.parked) --parked_;
    // A destroyed owner's list head can't be read, so the mending is left out then.
    if (ownerAlive) {
        uint32_t* link = &const_cast<Behaviour*>(c.ownerPtr)->invokes_;
        while (*link && *link != slot + 1) link = &calls_[*link - 1].nextOfOwner;
        if (*link) *link = c.nextOfOwner;
    }
    // The generation outlives the reset, so places left by the old call can't match the slot's
    // next user.
    const uint32_t gen = c.gen;
    c = Call{};
    c.gen = gen + 1;
    free_.push_back(slot);
}

void InvokeScheduler::Cancel(const Behaviour* owner, const std::string* name) {
    ForEachOfOwner(owner, [&](uint32_t slot) {
        if (!name || calls_[slot].name == *name) Remove(slot);
    });
}

bool InvokeScheduler::Has(const Behaviour* owner, const std::string& name) const {
    for (uint32_t s = owner->invokes_; s; s = calls_[s - 1].nextOfOwner)
        if (calls_[s - 1].name == name) return true;
    return false;
}

namespace {
// Margins that keep a call set aside safely on the side where each skipped frame would advance it once.
constexpr double kDueSlack = 1e-9;
constexpr double kParkMargin = 1e-6;
}  // namespace

bool InvokeScheduler::MayPark(const Call& c) const {
    return c.rate > 0 && c.at - kDueSlack > Time().time + kParkMargin &&
           Time().deltaTime + kParkMargin < c.rate;
}

// Tests the rate alone, for Restore, where the due time may already lie behind the clock; Unpark
// catches up on that.
bool InvokeScheduler::MayParkAt(double rate) const {
    return rate > 0 && Time().deltaTime + kParkMargin < rate;
}

void InvokeScheduler::Park(uint32_t slot) {
    Call& c = calls_[slot];
    if (c.parked) return;
    // Not raised again when the fastest call leaves while others stay; a value too low only makes
    // RunDue wake them sooner.
    shortestRate_ = parked_++ == 0 ? c.rate : std::min(shortestRate_, c.rate);
    c.parked = true;
    ++c.gen;
}

// Brings a call back with the due time it would have had. Set aside at 3.0 with rate 1 and a last
// run at 5.2, it moves through 4.0 and 5.0 to 6.0. Adding step by step repeats the rounding of the
// skipped frames.
void InvokeScheduler::Unpark(uint32_t slot) {
    Call& c = calls_[slot];
    // Each run since it was set aside found it due at most once and moved it on by its rate.
    while (lastRun_ >= c.at - kDueSlack) c.at += c.rate;
    c.parked = false;
    c.suspended = false;
    --parked_;
    if (batch_ && Time().time >= c.at - kDueSlack) {
        // Due in the run under way: its turn is still to come, or passed (it was skipped then, and moved on).
        Due mine{c.at, c.seq, slot, ++c.gen};
        auto& batch = *batch_;
        // Only places behind the running one are searched, so the batch stays sorted and RunDue
        // still reaches the inserted call.
        if (mine > batch[batchAt_]) {
            auto at = std::upper_bound(batch.begin() + long(batchAt_) + 1, batch.end(), mine,
                                       [](const Due& a, const Due& b) { return b > a; });
            batch.insert(at, mine);
            return;
        }
        c.at += c.rate;
    }
    Schedule(slot);
}

void InvokeScheduler::Wake(const Behaviour* owner) {
    if (parked_ == 0) return;
    ForEachOfOwner(owner, [&](uint32_t slot) {
        if (calls_[slot].parked && !calls_[slot].suspended) Unpark(slot);
    });
}

// Brings back suspended calls too and clears their mark, so they run again until their owner
// suspends them anew.
void InvokeScheduler::WakeAll() {
    for (uint32_t slot = 0; slot < calls_.size() && parked_ > 0; ++slot)
        if (calls_[slot].parked) Unpark(slot);
}

// Calls that can be set aside are, even when another of the same name makes the result false. One
// already set aside for inactivity gains the mark, so Wake leaves it alone.
bool InvokeScheduler::Suspend(const Behaviour* owner, const std::string& name) {
    bool any = false, all = true;
    ForEachOfOwner(owner, [&](uint32_t slot) {
        Call& c = calls_[slot];
        if (c.name != name) return;
        any = true;
        if (c.parked || MayPark(c)) {
            Park(slot);
            c.suspended = true;
        } else {
            all = false;
        }
    });
    return any && all;
}

void InvokeScheduler::Resume(const Behaviour* owner, const std::string& name) {
    ForEachOfOwner(owner, [&](uint32_t slot) {
        if (calls_[slot].suspended && calls_[slot].name == name) Unpark(slot);
    });
}

bool InvokeScheduler::Capture(const Behaviour* owner, const std::string& name, CallState& out) const {
    for (uint32_t s = owner->invokes_; s; s = calls_[s - 1].nextOfOwner) {
        const Call& c = calls_[s - 1];
        if (c.name != name) continue;
        // For a call set aside, the due time is the one it had then, not yet caught up.
        out = {c.at, c.rate, c.seq, c.parked, c.suspended};
        return true;
    }
    return false;
}

void InvokeScheduler::Restore(Behaviour* owner, const std::string& name, std::function<void()> fn,
                              const CallState& s) {
    // What the runs meanwhile would have done with it, had its inactive owner stayed: a call that fell due
    // was dropped (once), set aside (repeating), or moved on a rate at a time (faster than the frames).
    const bool inactive = !owner->gameObject() || !owner->gameObject()->activeInHierarchy();
    const bool due = Time().time >= s.at - kDueSlack;
    if (inactive && s.rate < 0 && due) return;
    Add(owner, name, std::move(fn), s.at, s.rate);
    // Add puts the new call at the head of the owner's list.
    const uint32_t slot = owner->invokes_ - 1;
    Call& c = calls_[slot];
    // The old number restores its turn among calls due at the same time.
    c.seq = s.seq;
    ++c.gen;  // the place Add queued is stale: queue it again with its old order, or set it aside
    const bool park = s.parked || (inactive && s.rate > 0 && MayParkAt(c.rate));
    if (park) {
        shortestRate_ = parked_++ == 0 ? c.rate : std::min(shortestRate_, c.rate);
        c.parked = true;
        c.suspended = s.parked && s.suspended;
    } else {
        if (inactive && s.rate > 0)
            while (lastRun_ >= c.at - kDueSlack) c.at += c.rate;
        Schedule(slot);
    }
}

void InvokeScheduler::RunDue() {
    // With a shortest rate of 0.5 and a last run at 10.0, a run at 10.6 wakes them all, since a
    // call could have fallen due twice.
    if (parked_ > 0 && (Time().time < lastRun_ || Time().time - lastRun_ + kParkMargin >= shortestRate_))
        WakeAll();
    // Collected before anything runs, so a call that adds itself again at once goes to the queue
    // and not into this run.
    std::vector<Due> due;
    while (!queue_.empty() && Time().time >= queue_.front().at - kDueSlack) {
        std::pop_heap(queue_.begin(), queue_.end(), std::greater<>());
        if (Current(queue_.back())) due.push_back(queue_.back());
        queue_.pop_back();
    }
    batch_ = &due;
    for (batchAt_ = 0; batchAt_ < due.size(); ++batchAt_) {
        const Due d = due[batchAt_];  // calls may add to the run
        if (!Current(d)) continue;    // cancelled or set aside by an earlier call
        Call& c = calls_[d.slot];
        auto* b = static_cast<Behaviour*>(c.owner.GetObject());
        if (!b) {
            Remove(d.slot, false);
            continue;
        }
        // Calls on inactive objects are skipped, like the engine skips their updates.
        const bool active = b->gameObject() && b->gameObject()->activeInHierarchy();
        std::function<void()> fn;
        if (c.rate < 0) {
            if (active) fn = std::move(c.fn);
            // Freed before it runs, so the function may schedule the same name again without
            // finding its old call.
            Remove(d.slot);
        } else {
            // Moves on by one rate per run, so a call far behind runs once a frame until it
            // catches up. Rate 0 moves on by the frame time.
            c.at += c.rate > 0 ? c.rate : Time().deltaTime;
            if (!active && MayPark(c)) {
                Park(d.slot);
                continue;
            }
            Schedule(d.slot);
            if (active) fn = c.fn;  // the call may be cancelled while it runs
        }
        // The function may add calls and so move the array; c must not be used after this.
        if (active) fn();
    }
    batch_ = nullptr;
    // Unpark and Restore count the missed due times up to this moment.
    lastRun_ = Time().time;
}

}  // namespace eng
