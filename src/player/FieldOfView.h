#pragma once
// The player's vision cone: a fan of rayCount + 1 rays from `origin` against the wall layers, each ending past
// the far face of the wall it meets, built as a triangle-fan mesh in world coordinates after every frame's
// updates. Two builders give the same vertices (within 1e-4): the literal one walks every ray through its wall
// in `wallAccuracy` steps with point queries; the fast one skips the steps that lie inside a convex wall it
// already knows, testing containment against the walls gathered around the origin once per frame.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Types.h"

namespace eng {
class Collider2D;
}

namespace game {

// A convex wall gathered around the cone's origin (internal to the fast builder).
struct ConvexWallData {
    static constexpr int kMaxPlanes = 8;
    eng::Vec2 normals[kMaxPlanes];  // outward
    float offsets[kMaxPlanes];      // inside when dot(n, p) <= offset for every plane
    int planes = 0;
    eng::Vec2 centre;
    float radius = -1;  // a circle when >= 0
    eng::Vec2 lo, hi;   // bounds
    bool Contains(eng::Vec2 p) const;
    // Distance along d from p (inside) to where the ray leaves the wall.
    float Exit(eng::Vec2 p, eng::Vec2 d) const;
};

struct ConeMesh {
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec2> uv;
    std::vector<int> triangles;
    eng::Vec3 boundsCenter;
    eng::Vec3 boundsSize;
};

class FieldOfView : public eng::Behaviour {
public:
    float fov = 90;
    float viewDistance = 10;
    eng::Vec3 origin;
    float fovAngle = 0;
    eng::LayerMask tileMask;
    int rayCount = 800;
    float wallAccuracy = 0.05f;
    // Builds with the literal walk (tests and benchmarks compare the two).
    bool useReference = false;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;
    void LateUpdate() override;

    void SetOrigin(eng::Vec3 o) { origin = o; }
    const ConeMesh& mesh() const { return mesh_.value; }

    // The two builders, callable directly.
    void BuildReference(ConeMesh& out) const;
    void BuildFast(ConeMesh& out) const;

private:
    void PushToRenderer();
    eng::NoCopy<ConeMesh> mesh_;
    // Reused from frame to frame by the fast builder.
    struct Scratch {
        std::vector<struct ConvexWallData> walls;
        std::vector<eng::Collider2D*> nonConvex;
        std::vector<int> cellStart, cellItems;
        std::vector<std::pair<eng::Collider2D*, int>> byCollider;
    };
    mutable eng::NoCopy<Scratch> scratch_;
};

class PlayerFieldOfView : public eng::Behaviour {
public:
    eng::Ref<FieldOfView> fov;
    void Awake() override;
    void Update() override;
};

}  // namespace game
