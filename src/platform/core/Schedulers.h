#pragma once
// Task and delayed-call bookkeeping of a World. Internal to the engine core.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class InvokeScheduler {
public:
    void Add(Behaviour* owner, const std::string& name, std::function<void()> fn, double at, double rate);
    void Cancel(const Behaviour* owner, const std::string* name);
    bool Has(const Behaviour* owner, const std::string& name) const;
    void RunDue();

private:
    struct Call {
        RefBase owner;
        const Behaviour* ownerPtr;
        std::string name;
        std::function<void()> fn;
        double at;
        double rate;  // < 0: once
        bool cancelled = false;
        uint64_t seq;
    };
    std::vector<Call> calls_;
    uint64_t seq_ = 0;
    int depth_ = 0;
};

}  // namespace eng
