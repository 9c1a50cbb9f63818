/*
 * Composes, inverts, builds and takes apart affine transforms. TRS makes a matrix from angles and
 * scale, and EulerAngles goes back by dividing out LossyScale and reading the angles from the
 * entries RotationMatrix wrote, so those two must change together.
 */
#include "platform/core/Math.h"

namespace eng {

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    // Sends o's origin through this transform, so the product applies `o` first, then this.
    r.t = Point(o.t);
    return r;
}

Affine Affine::Inverse() const {
    const auto& a = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    Affine r;
    // A flattened transform (a zero scale, say) has no inverse; the caller gets the identity.
    if (det == 0) return r;
    float inv = 1.0f / det;
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // Needs the finished inverse matrix: for scale 2 and t.x 4, it gives -0.5 * 4 = -2.
    r.t = -r.Vector(t);
    return r;
}

void Affine::RotationMatrix(Vec3 e, float out[3][3]) {
    float sx, cx, sy, cy, sz, cz;
    math::SinCosDeg(e.x, sx, cx);
    math::SinCosDeg(e.y, sy, cy);
    math::SinCosDeg(e.z, sz, cz);
    // R = Ry * Rx * Rz
    out[0][0] = cy * cz + sy * sx * sz;
    out[0][1] = -cy * sz + sy * sx * cz;
    out[0][2] = sy * cx;
    out[1][0] = cx * sz;
    out[1][1] = cx * cz;
    out[1][2] = -sx;
    out[2][0] = -sy * cz + cy * sx * sz;
    out[2][1] = sy * sz + cy * sx * cz;
    out[2][2] = cy * cx;
}

Affine Affine::TRS(Vec3 pos, Vec3 e, Vec3 s) {
    Affine r;
    RotationMatrix(e, r.m);
    // Scales columns, so scale acts along the local axes before the rotation.
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] *= s.x;
        r.m[i][1] *= s.y;
        r.m[i][2] *= s.z;
    }
    r.t = pos;
    return r;
}

Vec3 Affine::LossyScale() const {
    auto col = [&](int j) { return Vec3{m[0][j], m[1][j], m[2][j]}.Magnitude(); };
    return {col(0), col(1), col(2)};
}

static float SnapAngle(double rad) {
    double deg = rad * 180.0 / 3.14159265358979323846;
    double q = std::round(deg / 90.0) * 90.0;
    // Hides rounding noise before the wrap: -0.00005 becomes 0 rather than 359.99995.
    if (std::fabs(deg - q) < 1e-4) deg = q;
    return math::WrapDegrees(float(deg));
}

Vec3 Affine::EulerAngles() const {
    Vec3 s = LossyScale();
    float r[3][3];
    // A zero-length column is divided by 1, which avoids NaN.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[i][j] / ((&s.x)[j] == 0 ? 1 : (&s.x)[j]);
    float sx = -r[1][2];
    // Rounding can push this just past 1, where Asin returns NaN.
    sx = math::Clamp(sx, -1, 1);
    double x = math::Asin(double(sx));
    double y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = math::Atan2(double(r[0][2]), double(r[2][2]));
        z = math::Atan2(double(r[1][0]), double(r[1][1]));
    } else {
        // With x near 90 or -90, y and z turn about the same axis, so y takes both: (90, 50, 20)
        // reads back as (90, 30, 0).
        y = math::Atan2(double(-r[2][0]), double(r[0][0]));
        z = 0;
    }
    return {SnapAngle(x), SnapAngle(y), SnapAngle(z)};
}

}  // namespace eng
