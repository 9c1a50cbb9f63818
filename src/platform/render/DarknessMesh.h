#pragma once
// Internal: turns a cutting mesh (screen-space triangles) into the openings of the darkness: the mesh itself,
// opening fully, plus a strip along its outline that fades from full to nothing over `edgePx` pixels.
//
// A triangle fan (every triangle (c, k, k + 1) around one centre, as the vision cone is built) is first
// reduced: outline points that lie within a fraction of a pixel of the line through their kept neighbours are
// dropped, so a cone of 800 rays along a few straight walls becomes a few dozen triangles. Fill cost on the
// software renderer grows with the triangles' bounding boxes, so this matters more than the vertex count.
//
// The outline is the set of edges used by one triangle only; strip vertices are pushed out along the averaged
// normals of the outline edges meeting there (mitred), so neighbouring strip pieces join without gaps.
#include <cstdint>
#include <vector>

#include "platform/render/Backend.h"

namespace eng {

class DarknessMesh {
public:
    // Appends to out.cut, out.solid and out.soft.
    void Append(const std::vector<Vertex2D>& verts, const std::vector<int>& tris, float edgePx,
                DarknessDraw& out);
    // The triangles of the reduced fan (valid until the next call), or `tris` itself when it is no fan: for
    // drawing a cone's own colour with a few dozen triangles instead of hundreds of slivers.
    const std::vector<int>& Reduced(const std::vector<Vertex2D>& verts, const std::vector<int>& tris) {
        return ReduceFan(verts, tris) ? reduced_ : tris;
    }

    // Largest distance, in pixels, by which a dropped fan point may lie off the reduced outline.
    static constexpr float kTolerance = 0.6f;

private:
    struct Edge {
        uint64_t key;
        int a, b, opposite;
    };
    // The reduced fan's triangles (indices into verts), or false when `tris` is not a fan.
    bool ReduceFan(const std::vector<Vertex2D>& verts, const std::vector<int>& tris);
    std::vector<Edge> edges_;
    std::vector<Vec2> normals_;
    std::vector<Vec2> edgeNormals_;
    std::vector<int> outerIndex_;
    std::vector<int> canon_;
    std::vector<int> chain_;
    std::vector<int> reduced_;
};

}  // namespace eng
