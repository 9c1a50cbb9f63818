/*
 * Holds a mesh that comes either from authored points or from code. Both routes end in the Vec3
 * overload of SetMesh, which filters the triangles, so the stored indices always lie within the
 * stored vertices.
 */
#include "platform/render/MeshRenderer2D.h"

#include "platform/core/Log.h"

namespace eng {

void MeshRenderer2D::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("color", color);
    v("cutsDarkness", cutsDarkness);
    v("points", points);
    v("indices", indices);
}

std::string MeshRenderer2D::Validate() const {
    if (indices.size() % 3 != 0) return "indices: the count must be a multiple of 3";
    for (int i : indices)
        if (i < 0 || size_t(i) >= points.size()) return "indices: " + std::to_string(i) + " is not a point";
    if (indices.empty() && !points.empty() && points.size() < 3)
        return "points: a fan needs at least 3 points";
    return {};
}

void MeshRenderer2D::Awake() {
    // A mesh already set by code takes precedence over the authored points.
    if (points.empty() || !vertices_.empty()) return;
    // Left empty, this is filled with a fan: four points give (0,1,2) and (0,2,3).
    std::vector<int> tris = indices;
    if (tris.empty())
        for (size_t k = 1; k + 1 < points.size(); ++k) tris.insert(tris.end(), {0, int(k), int(k + 1)});
    SetMesh(points, std::move(tris));
}

void MeshRenderer2D::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    // Leftover indices are cut off: 8 indices give n = 6 and mark the mesh as bad.
    size_t n = triangles.size() - triangles.size() % 3, out = 0;
    bool bad = n != triangles.size();
    for (size_t t = 0; t < n; t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        auto ok = [&](int i) { return i >= 0 && size_t(i) < vertices.size(); };
        if (!ok(a) || !ok(b) || !ok(c)) {
            bad = true;
            continue;
        }
        // Compacts in place; out never runs ahead of t, so no unread index is overwritten.
        triangles[out++] = a;
        triangles[out++] = b;
        triangles[out++] = c;
    }
    triangles.resize(out);
    if (bad && !warned_) {
        warned_ = true;
        Log::Error(
            "MeshRenderer2D: mesh has triangle indices outside its vertices; those triangles are dropped",
            gameObject());
    }
    // Moved only now, since the range check above still needs the vertex count.
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
}

void MeshRenderer2D::SetMesh(const std::vector<Vec2>& vertices, std::vector<int> triangles) {
    std::vector<Vec3> v3(vertices.begin(), vertices.end());
    SetMesh(std::move(v3), std::move(triangles));
}

}  // namespace eng
