#pragma once
// Colliders: box, circle, polygon, edge. Trigger or solid, with an offset. A collider without a body on its
// own object or an ancestor is static and follows its node. Content type names: "BoxCollider2D",
// "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D"; fields "isTrigger", "offset" and the shape's own
// ("size", "radius", "points"). Shapes are in the node's space: its world position, rotation and scale apply
// (a circle takes the larger axis scale). Edges are two-sided and have no inside.
//
// Callbacks (OnTriggerEnter2D, OnTriggerExit2D, OnCollisionEnter2D) are collected during a physics step and
// dispatched after it to every enabled behaviour of the collider's object, and of its body's object when that
// is another one. A pair of colliders is one contact however many pieces touch. Contacts need a dynamic body
// on at least one side; two layers that the collision matrix ignores never touch.
//
// Ending contacts when a collider leaves: disabling or destroying a collider (or disabling its object, or its
// Rigidbody2D) while it touches a trigger ends those contacts at once, and OnTriggerExit2D is delivered right
// then, while the leaving collider still exists, to the behaviours of both sides that are still enabled and
// not being destroyed. The leaving side's own behaviours are usually being switched off or destroyed with it,
// so in practice the other side hears it: a pool area hears a monster leave when the monster is despawned or
// its chunk goes inactive, and every enter a behaviour heard is matched by one exit. Unloading a scene ends
// its contacts silently. An enter is never reported for a collider whose destruction is pending, and nothing
// about a destroyed collider is reported afterwards.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

class Rigidbody2D;

class Collider2D : public Behaviour {
public:
    bool isTrigger = false;
    Vec2 offset;

    void Fields(FieldVisitor& v) override;
    // The body this collider is attached to (own object or nearest ancestor), or null for static colliders.
    Rigidbody2D* attachedRigidbody() const;
    // World-space shape, for rasterising: a closed polygon (box, polygon), a circle, or a chain (edge).
    enum class Shape : uint8_t { Box, Circle, Polygon, Edge };
    virtual Shape GetShape() const = 0;
    // Box and polygon: the corners in world space; edge: the points; circle: empty.
    std::vector<Vec2> WorldPoints() const;
    // The same into `out`, whose storage is reused: for callers that walk many colliders.
    virtual void WorldPointsInto(std::vector<Vec2>& out) const = 0;
    // Circle: centre and radius in world space.
    virtual Vec2 WorldCenter() const;
    virtual float WorldRadius() const { return 0; }
    // True when the world point lies inside or on the outline (box, circle, polygon; an edge has no inside).
    bool OverlapPoint(Vec2 p) const;

    // Folding: a static collider with its template's shape keeps its place in the creation order.
    bool Foldable(const Behaviour& source) const override;
    void SaveFolded(FoldWriter& w) const override;
    void RestoreFolded(FoldReader& r) override;

    // Engine internals (implementation detail of the physics module).
    struct Impl;
    Collider2D();
    ~Collider2D() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Impl* impl() const { return impl_; }
    // Rebuilds the fixtures after shape fields or isTrigger change at run time (or the object's layer).
    void Refresh();

protected:
    // Whether `other` (of the same type) has the same shape fields.
    virtual bool SameShape(const Collider2D& other) const = 0;
    Impl* impl_ = nullptr;
};

// A collider's outline in world space, as path grids rasterise it: a circle (center, radius), or the points
// of a box or a polygon (closed) or of an edge (open).
struct ColliderOutline {
    Collider2D::Shape shape = Collider2D::Shape::Box;
    bool trigger = false;
    Vec2 center;
    float radius = 0;
    std::span<const Vec2> points;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    Shape GetShape() const override { return Shape::Box; }
    void WorldPointsInto(std::vector<Vec2>& out) const override;

protected:
    bool SameShape(const Collider2D& o) const override {
        return size == static_cast<const BoxCollider2D&>(o).size;
    }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    Shape GetShape() const override { return Shape::Circle; }
    void WorldPointsInto(std::vector<Vec2>& out) const override { out.clear(); }
    Vec2 WorldCenter() const override;
    float WorldRadius() const override;

protected:
    bool SameShape(const Collider2D& o) const override {
        return radius == static_cast<const CircleCollider2D&>(o).radius;
    }
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // local, convex or not (split into convex pieces as needed)
    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    Shape GetShape() const override { return Shape::Polygon; }
    void WorldPointsInto(std::vector<Vec2>& out) const override;

protected:
    bool SameShape(const Collider2D& o) const override {
        return points == static_cast<const PolygonCollider2D&>(o).points;
    }
};

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // local chain
    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    Shape GetShape() const override { return Shape::Edge; }
    void WorldPointsInto(std::vector<Vec2>& out) const override;

protected:
    bool SameShape(const Collider2D& o) const override {
        return points == static_cast<const EdgeCollider2D&>(o).points;
    }
};

// A solid contact that began, passed to OnCollisionEnter2D of both objects' behaviours, each seen from its
// own side: normals point from the other collider towards this one; relativeVelocity is this side's velocity
// minus the other's when the contact began.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
};
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    SceneObject* gameObject = nullptr;    // the other object
    Rigidbody2D* rigidbody = nullptr;     // the other body, if any
    std::vector<ContactPoint2D> contacts;
    Vec2 relativeVelocity;
};

}  // namespace eng
