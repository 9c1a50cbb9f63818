#pragma once
// Colliders: box, circle, polygon, edge. Trigger or solid, with an offset. A collider without a body on its own
// object or an ancestor is static and follows its node. Content type names: "BoxCollider2D", "CircleCollider2D",
// "PolygonCollider2D", "EdgeCollider2D"; fields "isTrigger", "offset" and the shape's own ("size", "radius",
// "points").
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
    enum class Shape { Box, Circle, Polygon, Edge };
    virtual Shape GetShape() const = 0;
    // Box and polygon: the corners in world space; edge: the points; circle: empty.
    virtual std::vector<Vec2> WorldPoints() const = 0;
    // Circle: centre and radius in world space.
    virtual Vec2 WorldCenter() const;
    virtual float WorldRadius() const { return 0; }
    // True when the world point lies inside (box, circle, polygon).
    bool OverlapPoint(Vec2 p) const;

    // Engine internals (implementation detail of the physics module).
    struct Impl;
    Collider2D();
    Collider2D(const Collider2D& o);
    ~Collider2D() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Impl* impl() const { return impl_.value; }
    // Rebuilds the fixture after shape fields change.
    void Refresh();

protected:
    NoCopy<Impl*> impl_;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    void Fields(FieldVisitor& v) override;
    Shape GetShape() const override { return Shape::Box; }
    std::vector<Vec2> WorldPoints() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void Fields(FieldVisitor& v) override;
    Shape GetShape() const override { return Shape::Circle; }
    std::vector<Vec2> WorldPoints() const override { return {}; }
    Vec2 WorldCenter() const override;
    float WorldRadius() const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // local, convex or not (split into convex pieces as needed)
    void Fields(FieldVisitor& v) override;
    Shape GetShape() const override { return Shape::Polygon; }
    std::vector<Vec2> WorldPoints() const override;
};

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // local chain
    void Fields(FieldVisitor& v) override;
    Shape GetShape() const override { return Shape::Edge; }
    std::vector<Vec2> WorldPoints() const override;
};

// A solid contact that began, passed to OnCollisionEnter2D of both objects' behaviours.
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
