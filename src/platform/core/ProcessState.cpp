#include "platform/core/ProcessState.h"

namespace eng {

std::vector<ProcessState::Slot*>& ProcessState::Slots() {
    static auto* slots = new std::vector<Slot*>();
    return *slots;
}

void ProcessState::Reset() {
    // By index: a part's reset may use a part for the first time.
    auto& slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i) slots[i]->Reset();
}

}  // namespace eng
