#pragma once
// Task and delayed-call bookkeeping of a World. Internal to the engine core.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace eng {

class Behaviour;

class TaskScheduler {
public:
    struct Entry {
        uint64_t id = 0;
        RefBase owner;
        const Behaviour* ownerPtr = nullptr;
        Task root;
        std::coroutine_handle<> leaf;
        enum class Wait { None, Frame, Scaled, Real, Until } wait = Wait::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> pred;
        bool running = false;
        bool cancelled = false;
    };

    TaskHandle Start(Behaviour* owner, Task task);
    void Stop(uint64_t id);
    void StopOwner(const Behaviour* owner);
    // Resumes every task whose wait is over (tasks started during this call wait for the next frame).
    void ResumeDue();
    size_t Count() const;
    static Entry* Current();

private:
    void Run(Entry* e);
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 0;
    int depth_ = 0;
};

// Delayed calls, kept in order of due time so that a frame looks only at the calls that are due, and listed
// from their owner so that cancelling (every destroyed behaviour does) looks only at the owner's own calls.
//
// A repeating call whose object is inactive is skipped when due but keeps its schedule. Calls slower than the
// frames (every wall of a streamed-out maze checks itself each second) are set aside instead of being
// skipped frame after frame: when they come back, their schedule is worked out with the arithmetic the
// skipped frames would have done. Their owner may also set them aside while they have nothing to do
// (Suspend). Time moving on between two runs by as much as the fastest call set aside (or a clock set back)
// brings them all back first, as that arithmetic assumes at most one due time per run.
class InvokeScheduler {
public:
    void Add(Behaviour* owner, const std::string& name, std::function<void()> fn, double at, double rate);
    void Cancel(const Behaviour* owner, const std::string* name);
    bool Has(const Behaviour* owner, const std::string& name) const;
    // Runs the calls due now in order of due time, then of scheduling; calls added meanwhile wait.
    void RunDue();
    // The owner's object became active: its calls set aside for that are due again as if never set aside.
    void Wake(const Behaviour* owner);
    // Sets the owner's repeating calls of that name aside until Resume; false when one is too fast for that.
    bool Suspend(const Behaviour* owner, const std::string& name);
    void Resume(const Behaviour* owner, const std::string& name);
    // A call's whole schedule (for folding): false when the owner has no call of that name.
    struct CallState {
        double at = 0, rate = 0;
        uint64_t seq = 0;
        bool parked = false, suspended = false;
    };
    bool Capture(const Behaviour* owner, const std::string& name, CallState& out) const;
    // Adds the call back with that schedule, in its old place among calls due at the same time.
    void Restore(Behaviour* owner, const std::string& name, std::function<void()> fn, const CallState& s);

private:
    struct Call {
        RefBase owner;
        const Behaviour* ownerPtr = nullptr;
        std::string name;
        std::function<void()> fn;
        double at = 0;
        double rate = 0;           // < 0: once
        uint64_t seq = 0;          // 0: free slot
        uint32_t gen = 0;          // bumped at each (re)scheduling and setting aside
        uint32_t nextOfOwner = 0;  // the owner's next call (slot + 1; 0: none), from Behaviour::invokes_
        bool parked = false;       // set aside (out of the queue)
        bool suspended = false;    // set aside by its owner
    };
    // A place in the due order; stale once its call is gone, rescheduled or set aside.
    struct Due {
        double at;
        uint64_t seq;
        uint32_t slot;
        uint32_t gen;
        bool operator>(const Due& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };
    bool Current(const Due& d) const {
        const Call& c = calls_[d.slot];
        return c.seq == d.seq && c.gen == d.gen && !c.parked;
    }
    void Schedule(uint32_t slot);
    // Frees a call; a live owner's list of calls is mended.
    void Remove(uint32_t slot, bool ownerAlive = true);
    template <class F>
    void ForEachOfOwner(const Behaviour* owner, F&& fn);
    // Whether a call may be set aside: it is ahead of the clock and slower than this frame.
    bool MayPark(const Call& c) const;
    bool MayParkAt(double rate) const;
    void Park(uint32_t slot);
    void Unpark(uint32_t slot);
    void WakeAll();
    std::vector<Call> calls_;
    std::vector<uint32_t> free_;
    std::vector<Due> queue_;  // min-heap on (at, seq)
    uint64_t seq_ = 0;
    size_t parked_ = 0;
    double shortestRate_ = 0;            // among the calls set aside
    double lastRun_ = 0;                 // scaled time of the last RunDue
    std::vector<Due>* batch_ = nullptr;  // the calls of the run under way, in order
    size_t batchAt_ = 0;                 // the one running
};

}  // namespace eng
