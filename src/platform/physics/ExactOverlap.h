#pragma once
// Internal to src/platform/physics (Box2D types): exact overlap tests between world-space convex shapes, used
// after the broad phase by the overlap queries. Box2D's own b2TestOverlap counts shapes within the polygon
// skin (0.01) as overlapping; these tests ignore the skin and ask for a real overlap.
#include <box2d/box2d.h>

namespace eng {

// A polygon (count >= 3), a segment (count 2) or a circle (count 0), in world space.
struct WorldShape {
    int count = 0;
    b2Vec2 v[b2_maxPolygonVertices];
    b2Vec2 n[b2_maxPolygonVertices];  // outward normal of the edge v[i] -> v[i + 1]
    b2Vec2 c{0, 0};
    float r = 0;
    b2AABB Bounds() const;
};

// The shape of one child of a fixture; false for shapes this engine does not make (chains).
bool ChildShape(const b2Fixture& f, int child, WorldShape& out);
WorldShape BoxShape(b2Vec2 centre, b2Vec2 halfSize, const b2Rot& rotation);
WorldShape CircleShape(b2Vec2 centre, float radius);

// True when the shapes overlap by more than `slop`; shapes that only touch do not overlap.
bool Overlap(const WorldShape& a, const WorldShape& b, float slop);

}  // namespace eng
