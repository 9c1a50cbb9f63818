#pragma once
// Internal to src/platform/physics: the outlines of the enabled colliders in world space, kept side by side
// and brought up to date wherever a collider's layer generation moves, so that a walk over a wide area (a
// path grid) reads them here instead of from the colliders, their objects and their fixtures spread over the
// heap. A collider on a body is read from the collider at the walk instead: its body moves it at every step.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace eng {

class OutlineStore {
public:
    // One cache line: a walk over a wide area reads one per collider.
    struct alignas(64) Entry {
        const Collider2D::Impl* live = nullptr;  // on a body: read at the walk
        uint64_t stamp = 0;                      // the walk that last took it
        std::array<Vec2, 4> points{};            // up to four points; a circle's centre and (radius, 0)
        uint32_t count = 0;                      // points; more than four are kept aside
        int layer = 0;
        Collider2D::Shape shape = Collider2D::Shape::Box;
        bool trigger = false;
        bool pending = false;  // its destruction is requested
    };
    static_assert(sizeof(Entry) == 64);
    // The outline an entry holds (valid until it is refreshed).
    ColliderOutline Outline(uint32_t id) const;

    // A new entry's id (never 0).
    uint32_t Add();
    void Remove(uint32_t id);
    // Reads the collider again (its layer, trigger flag, pending destruction, shape and world outline).
    void Refresh(uint32_t id, const Collider2D::Impl& c);
    Entry& operator[](uint32_t id) { return entries_[id - 1]; }
    // A collider's outline read now (valid until the next call or refresh).
    ColliderOutline Read(const Collider2D& c);

private:
    std::vector<Entry> entries_;
    std::vector<std::vector<Vec2>> more_;  // by entry: the points of outlines of more than four
    std::vector<uint32_t> free_;
    std::vector<Vec2> scratch_;
};

}  // namespace eng
