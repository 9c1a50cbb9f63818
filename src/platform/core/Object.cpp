#include "platform/core/Object.h"

namespace eng {
namespace {
// Generations only grow, so a handle to a freed slot never matches a later occupant.
struct SlotTable {
    std::vector<uint32_t> gens{0};
    std::vector<uint32_t> freeList;
    uint32_t Acquire() {
        if (!freeList.empty()) {
            uint32_t s = freeList.back();
            freeList.pop_back();
            return s;
        }
        gens.push_back(1);
        return uint32_t(gens.size() - 1);
    }
    void Release(uint32_t s) {
        ++gens[s];
        freeList.push_back(s);
    }
};
// Never destroyed: static assets and templates may be freed after any other static at exit.
SlotTable& Table() {
    static SlotTable* t = new SlotTable;
    return *t;
}
}  // namespace

Object::Object() {
    slot_ = Table().Acquire();
    gen_ = Table().gens[slot_];
}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    Table().Release(slot_);
}

bool Object::Alive(uint32_t slot, uint32_t gen) {
    auto& t = Table();
    return slot < t.gens.size() && t.gens[slot] == gen && slot != 0;
}

}  // namespace eng
