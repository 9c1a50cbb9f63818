#pragma once
// Draws a mesh built at run time: vertices in the object's local space and triangle indices, in `color`. With
// `cutsDarkness` its area is also cut out of the darkness (the vision cone), whatever its colour; a cone that
// only opens the darkness uses a colour of alpha 0.
//
// Content may author a static mesh: `points` (local 2D vertices) and `indices` (three per triangle); with no
// indices the points make a fan around the first point (points[0], points[k], points[k + 1]).
#include <vector>

#include "platform/core/Fields.h"
#include "platform/render/Renderer2D.h"

namespace eng {

class MeshRenderer2D : public Renderer2D {
public:
    Color color{1, 1, 1, 1};
    bool cutsDarkness = false;
    std::vector<Vec2> points;
    std::vector<int> indices;

    MeshRenderer2D() : Renderer2D(Kind::Mesh) {}
    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;

    // Replaces the mesh. Indices out of range are dropped with their triangle (logged once).
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    void SetMesh(const std::vector<Vec2>& vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool warned_ = false;
};

}  // namespace eng
