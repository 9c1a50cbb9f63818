#pragma once
// The player's vision cone: a fan of rayCount + 1 rays from `origin` against the wall layers, each ending
// past the far face of the wall it meets, built as a triangle-fan mesh in world coordinates after every
// frame's updates. Two builders give the same vertices (within 1e-4, in practice to the bit): the literal one
// casts every ray through the physics world and walks it through its wall in `wallAccuracy` steps with point
// queries; the fast one copies the wall pieces around the origin once a frame (ColliderSnapshot: the same
// arithmetic as the world's queries), files them by the rays their bounds span, and gives each ray only the
// few pieces of its angle, nearest first. It walks the same probe sequence as the literal walk, but tests
// only the steps where a probe may leave a wall.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Types.h"
#include "platform/physics/ColliderSnapshot.h"

namespace game {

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
    const ConeMesh& mesh() const { return mesh_; }

    // The two builders, callable directly.
    void BuildReference(ConeMesh& out) const;
    void BuildFast(ConeMesh& out) const;

private:
    void PushToRenderer();
    ConeMesh mesh_{};
    // Reused from frame to frame by the fast builder.
    struct Scratch {
        // The rays' directions, as the literal walk computes them, for the fan they were computed for.
        std::vector<eng::Vec2> dirs;
        float dirsFovAngle = 0, dirsFov = 0;
        int dirsRays = -1;
        eng::ColliderSnapshot walls;
        // Pieces filed by sectors of kSectorRays rays: each entry spans rays k0..k1, nearest pieces first.
        struct Entry {
            int piece, k0, k1;
            float near;  // no point of the piece lies nearer to the origin
        };
        std::vector<Entry> spans, entries;
        std::vector<int> order, sectorStart;
        std::vector<float> near;
        std::vector<int> hitPieces;
        std::vector<float> hitReach;
    };
    void FileWalls(Scratch& s, eng::Vec2 o) const;
    mutable Scratch scratch_{};
};

class PlayerFieldOfView : public eng::Behaviour {
public:
    eng::Ref<FieldOfView> fov;
    void Awake() override;
    void Update() override;
};

}  // namespace game
