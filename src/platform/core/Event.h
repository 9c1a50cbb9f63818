#pragma once
// A list of listeners invoked synchronously in order of subscription. Listeners may subscribe or unsubscribe
// during a dispatch: one added then runs from the next dispatch on, one removed runs no more. A listener
// given an owner is skipped once that owner is destroyed. Copies of an event start with no listeners.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace eng {

template <class... Args>
class Event {
public:
    using Id = uint64_t;
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Id Subscribe(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Listener l;
        l.id = ++nextId_;
        l.fn = std::move(fn);
        if (owner) l.owner.SetObject(const_cast<Object*>(owner));
        l.hasOwner = owner != nullptr;
        listeners_.push_back(std::move(l));
        return nextId_;
    }
    void Unsubscribe(Id id) {
        for (auto& l : listeners_)
            if (l.id == id) l.removed = true;
        Compact();
    }
    // Removes every listener the owner subscribed.
    void UnsubscribeOwner(const Object* owner) {
        for (auto& l : listeners_)
            if (l.hasOwner && l.owner.GetObject() == owner) l.removed = true;
        Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed) continue;
            if (listeners_[i].hasOwner && !listeners_[i].owner.GetObject()) {
                listeners_[i].removed = true;
                continue;
            }
            auto fn = listeners_[i].fn;  // the vector may grow during the call
            fn(args...);
        }
        --depth_;
        Compact();
    }
    size_t ListenerCount() const {
        size_t c = 0;
        for (auto& l : listeners_) c += !l.removed;
        return c;
    }
    void Clear() {
        for (auto& l : listeners_) l.removed = true;
        Compact();
    }

private:
    struct Listener {
        Id id = 0;
        std::function<void(Args...)> fn;
        RefBase owner;
        bool hasOwner = false;
        bool removed = false;
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }
    std::vector<Listener> listeners_;
    Id nextId_ = 0;
    int depth_ = 0;
};

}  // namespace eng
