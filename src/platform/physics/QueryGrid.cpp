/*
 * Keeps the hash table of grid cells, files fixture children under the cells their bounds touch,
 * and fires one-shot watches when something arrives. An insert or a real move ends in AddToCells,
 * which records the time of arrival from a growing clock and gathers the watchers to call;
 * removals do neither. Items, watchers and cells refer to each other by index, so the vectors may
 * grow, but a reference into one must not be used after an append to it. An item's stored bounds
 * must stay as filed until it is taken out, since they tell which cells hold it.
 */
#include "platform/physics/QueryGrid.h"

#include <algorithm>

namespace eng {
bool QueryGrid::Small(const b2AABB& box, int maxCells) {
    // Less than 15 edges wide and high spans at most 16 cells each way.
    constexpr float kSure = 15 * kCell;
    // Under 120 units each way means at most 16 * 16 = 256 cells, so the exact count can be
    // skipped; this holds only for limits of 256 and up.
    if (maxCells >= 16 * 16 && box.upperBound.x - box.lowerBound.x < kSure &&
        box.upperBound.y - box.lowerBound.y < kSure)
        return true;
    // On one axis, a box from 0 to 10 gives floor(0.5) = 0 and floor(1.75) = 1, so 2 cells.
    const float nx =
        std::floor(box.upperBound.x / kCell + 0.5f) - std::floor(box.lowerBound.x / kCell + 0.5f) + 1;
    const float ny =
        std::floor(box.upperBound.y / kCell + 0.5f) - std::floor(box.lowerBound.y / kCell + 0.5f) + 1;
    return nx * ny <= float(maxCells);  // in floats: a huge box must not overflow the count
}

QueryGrid::Cell& QueryGrid::FindOrAdd(int x, int y) {
    if (const Cell* c = Find(x, y)) return cells_[size_t(c - cells_.data())];
    // At most half the slots are used, which guarantees the empty slot that ends a probe. The size
    // stays a power of two for the masks: with 64 slots, the 33rd cell makes 66 > 64 and doubles
    // the table to 128.
    if (2 * (cells_.size() + 1) > slots_.size()) {
        std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.cell)
                for (size_t i = Hash(s.key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1))
                    if (slots_[i].cell == 0) {
                        slots_[i] = s;
                        break;
                    }
    }
    const uint64_t key = Key(x, y);
    size_t i = Hash(key) & (slots_.size() - 1);
    while (slots_[i].cell != 0) i = (i + 1) & (slots_.size() - 1);
    cells_.emplace_back();
    slots_[i] = {key, uint32_t(cells_.size())};
    return cells_.back();
}

void QueryGrid::SetBounds(Item& it) {
    it.proxy.aabb = it.proxy.fixture->GetAABB(it.proxy.childIndex);
}

void QueryGrid::AddToCells(uint32_t id, uint64_t now) {
    Item& it = items_[id];
    const b2AABB filed = Filed(it);
    std::vector<uint32_t> fired;
    it.large = !Small(filed);
    if (it.large) {
        large_.push_back({id, now});
        for (uint32_t w = 0; w < watchers_.size(); ++w)
            if (watchers_[w].id && Touches(watchers_[w].area, filed)) fired.push_back(w);
    } else {
        ForEachCell(filed, [&](int x, int y) {
            Cell& cell = FindOrAdd(x, y);
            cell.items.push_back(id);
            cell.lastEntry = now;
            fired.insert(fired.end(), cell.watchers.begin(), cell.watchers.end());
        });
    }
    if (!fired.empty()) Fire(fired);
}

// Called once the grid is whole again: a watcher may watch anew from its call.
void QueryGrid::Fire(std::vector<uint32_t>& fired) {
    std::sort(fired.begin(), fired.end());
    fired.erase(std::unique(fired.begin(), fired.end()), fired.end());
    std::vector<std::function<void()>> calls;
    for (uint32_t w : fired) {
        // Moved out first, because Unwatch clears the slot. The calls wait until the fired watches
        // are all gone.
        calls.push_back(std::move(watchers_[w].fn));
        Unwatch(watchers_[w].id);
    }
    for (auto& fn : calls) fn();
}

uint64_t QueryGrid::Watch(const b2AABB& area, std::function<void()> fn) {
    if (!Small(area)) return 0;
    static uint64_t lastId = 0;  // ids are never reused, in any grid
    uint32_t w;
    if (!freeWatchers_.empty()) {
        w = freeWatchers_.back();
        freeWatchers_.pop_back();
    } else {
        w = uint32_t(watchers_.size());
        watchers_.emplace_back();
    }
    // The low 20 bits hold the slot, the rest a running count: the third watch, in slot 5, gets 3
    // * 1048576 + 5 = 3145733. Unwatch can thus reject an old id whose slot has been reused.
    watchers_[w] = {std::move(fn), area, (++lastId << 20) | w};
    ForEachCell(area, [&](int x, int y) { FindOrAdd(x, y).watchers.push_back(w); });
    return watchers_[w].id;
}

void QueryGrid::Unwatch(uint64_t id) {
    const uint32_t w = uint32_t(id & ((1u << 20) - 1));
    if (id == 0 || w >= watchers_.size() || watchers_[w].id != id) return;
    ForEachCell(watchers_[w].area, [&](int x, int y) {
        if (const Cell* found = Find(x, y)) std::erase(cells_[size_t(found - cells_.data())].watchers, w);
    });
    watchers_[w] = Watcher{};
    freeWatchers_.push_back(w);
}

void QueryGrid::RemoveFromCells(uint32_t id) {
    if (items_[id].large) {
        std::erase_if(large_, [&](const Large& l) { return l.id == id; });
        return;
    }
    ForEachCell(Filed(items_[id]), [&](int x, int y) {
        const Cell* found = Find(x, y);
        if (!found) return;
        auto& list = cells_[size_t(found - cells_.data())].items;
        auto pos = std::find(list.begin(), list.end(), id);
        if (pos == list.end()) return;
        *pos = list.back();
        list.pop_back();
    });
}

uint32_t QueryGrid::Insert(const std::vector<b2Fixture*>& fixtures, uint32_t tag) {
    uint32_t chain = 0;
    // Walked backwards, each entry put in front, so the chain lists fixtures and children in
    // forward order.
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f)
        for (int child = (*f)->GetShape()->GetChildCount() - 1; child >= 0; --child) {
            uint32_t id;
            if (!free_.empty()) {
                id = free_.back();
                free_.pop_back();
            } else {
                id = uint32_t(items_.size());
                items_.emplace_back();
            }
            Item& it = items_[id];
            it.proxy.fixture = *f;
            it.proxy.childIndex = child;
            it.proxy.proxyId = -1;
            it.seen = 0;
            it.next = chain;
            it.tag = tag;
            it.live = true;
            SetBounds(it);
            AddToCells(id, ++clock_);
            chain = id + 1;
        }
    return chain;
}

void QueryGrid::Update(uint32_t chain) {
    for (uint32_t id = chain; id; id = items_[id - 1].next) {
        Item& it = items_[id - 1];
        const b2AABB& now = it.proxy.fixture->GetAABB(it.proxy.childIndex);
        // Unchanged bounds neither advance the clock nor fire a watch.
        if (now.lowerBound == it.proxy.aabb.lowerBound && now.upperBound == it.proxy.aabb.upperBound)
            continue;
        RemoveFromCells(id - 1);
        SetBounds(it);
        AddToCells(id - 1, ++clock_);
    }
}

void QueryGrid::Remove(uint32_t chain) {
    while (chain) {
        const uint32_t id = chain - 1;
        // Read now, as the reset below wipes the link.
        chain = items_[id].next;
        RemoveFromCells(id);
        items_[id] = Item{};
        free_.push_back(id);
    }
}

uint64_t QueryGrid::LastChange(const b2AABB& box) {
    if (!Small(box)) return ++clock_;
    uint64_t last = 0;
    ForEachCell(box, [&](int x, int y) {
        if (const Cell* cell = Find(x, y)) last = std::max(last, cell->lastEntry);
    });
    // Large items stamp no cell, so their own entry times count, matched by bounds.
    for (const Large& l : large_)
        if (Touches(Filed(items_[l.id]), box)) last = std::max(last, l.entered);
    return last;
}

}  // namespace eng
