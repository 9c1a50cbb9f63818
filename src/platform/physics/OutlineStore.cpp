/*
 * Stores world outlines of colliders in reusable slots, addressed by ids that start at 1 so that 0
 * can stand for none. Add hands out a slot, Refresh fills it from its collider, Outline gives a
 * view of it and Remove puts it up for reuse. Up to four points sit in the entry itself; longer
 * outlines go to a vector at the same index.
 */
#include "platform/physics/OutlineStore.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

ColliderOutline OutlineStore::Read(const Collider2D& c) {
    ColliderOutline o;
    o.shape = c.GetShape();
    o.trigger = c.isTrigger;
    if (o.shape == Collider2D::Shape::Circle) {
        o.center = c.WorldCenter();
        o.radius = c.WorldRadius();
    } else {
        c.WorldPointsInto(scratch_);
        o.points = scratch_;
    }
    return o;
}

uint32_t OutlineStore::Add() {
    if (!free_.empty()) {
        const uint32_t id = free_.back();
        free_.pop_back();
        return id;
    }
    // Both vectors grow together, so an id finds its entry and its long outline at the same index.
    // Growth may move the entries, which ends references and outline views taken earlier.
    entries_.emplace_back();
    more_.emplace_back();
    return uint32_t(entries_.size());
}

void OutlineStore::Remove(uint32_t id) {
    if (id == 0) return;
    (*this)[id] = Entry{};
    more_[id - 1].clear();
    free_.push_back(id);
}

void OutlineStore::Refresh(uint32_t id, const Collider2D::Impl& c) {
    if (id == 0) return;
    Entry& e = (*this)[id];
    const Collider2D& owner = *c.owner;
    e.live = c.rb ? &c : nullptr;
    // For a collider on a body the other fields keep their old values, so readers must look at
    // `live` first.
    if (e.live) return;
    e.layer = owner.gameObject()->layer;
    e.pending = owner.IsDestroyPending();
    const ColliderOutline o = Read(owner);
    e.shape = o.shape;
    e.trigger = o.trigger;
    more_[id - 1].clear();
    if (o.shape == Collider2D::Shape::Circle) {
        e.count = 0;
        e.points[0] = o.center;
        e.points[1] = {o.radius, 0};
    } else {
        e.count = uint32_t(o.points.size());
        if (o.points.size() <= e.points.size())
            std::copy(o.points.begin(), o.points.end(), e.points.begin());
        else
            more_[id - 1].assign(o.points.begin(), o.points.end());
    }
}

ColliderOutline OutlineStore::Outline(uint32_t id) const {
    const Entry& e = entries_[id - 1];
    ColliderOutline o;
    o.shape = e.shape;
    o.trigger = e.trigger;
    if (e.shape == Collider2D::Shape::Circle) {
        o.center = e.points[0];
        o.radius = e.points[1].x;
    } else if (e.count <= e.points.size()) {
        o.points = std::span<const Vec2>(e.points.data(), e.count);
    } else {
        o.points = more_[id - 1];
    }
    return o;
}

}  // namespace eng
