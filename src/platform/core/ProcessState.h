#pragma once
// The values that live as long as the process, whoever they belong to: the frame clock, the engine's services
// (input, adverts, the mixer's parameters, the report, comfort options, the application's flags) and the
// game's run-long values (the final time that runs across levels, the death sequence's flags, ...).
//
// Each owner keeps its values in one plain struct and reaches it through `ProcessState::Part<T>()`: made at
// first use, at the same address for the rest of the process. Scene loads and worlds leave parts alone; only
// `ProcessState::Reset()` puts every part back to its first value, the one call that gives a test a fresh
// process. A part with a `Reset()` member resets itself that way (to keep what must outlive a reset, such as
// a version counter that listeners compare); any other part is made afresh.
#include <memory>
#include <vector>

namespace eng {

class ProcessState {
public:
    template <class T>
    static T& Part();
    // Every part made so far back to its first value, in the order the parts were first used.
    static void Reset();

private:
    struct Slot {
        virtual ~Slot() = default;
        virtual void Reset() = 0;
    };
    template <class T>
    struct Of final : Slot {
        T value{};
        void Reset() override {
            if constexpr (requires(T & t) { t.Reset(); }) {
                value.Reset();
            } else {
                std::destroy_at(&value);
                std::construct_at(&value);
            }
        }
    };
    // Every slot made, in the order of first use; kept for the rest of the process.
    static std::vector<Slot*>& Slots();
};

template <class T>
T& ProcessState::Part() {
    // Never destroyed: behaviours and static objects may read a part until the very end of the process.
    static Of<T>* const slot = [] {
        auto* s = new Of<T>();
        Slots().push_back(s);
        return s;
    }();
    return slot->value;
}

}  // namespace eng
