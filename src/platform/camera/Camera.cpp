/*
 * Maps points between world, viewport and screen for an orthographic view and picks the main
 * camera. The aspect of the pixel size goes through HalfHeightForAspect to the half extents, by
 * which the viewport transforms divide or multiply; the screen transforms only add the pixel
 * scaling. Enabled cameras sit in one shared list, kept by OnEnable and OnDisable and searched by
 * main.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera/Screen.h"

namespace eng {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("orthographicSize", orthographicSize);
    v.Enum("fit", fit, {"ShorterSide", "Area", "Height"});
    v("maxAspect", maxAspect);
    v("referenceAspect", referenceAspect);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
}

std::string Camera::Validate() const {
    if (!(orthographicSize > 0)) return "orthographicSize: must be greater than 0";
    if (!(maxAspect >= 1)) return "maxAspect: must be at least 1";
    if (!(referenceAspect > 0)) return "referenceAspect: must be greater than 0";
    return {};
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    // The list holds bare pointers, so a camera has to leave it before it is destroyed.
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Enabled()) {
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

int Camera::pixelWidth() const {
    return pixelW_ > 0 ? pixelW_ : Screen::width();
}
int Camera::pixelHeight() const {
    return pixelH_ > 0 ? pixelH_ : Screen::height();
}

float Camera::HalfHeightForAspect(float a) const {
    if (!(a > 0)) return orthographicSize;
    switch (fit) {
        case Fit::Height:
            return orthographicSize;
        case Fit::Area:
            // Width times height stays constant: at a quarter of the reference aspect the height
            // doubles and the width halves.
            return orthographicSize * std::sqrt(referenceAspect / a);
        case Fit::ShorterSide: {
            const float elongation = a >= 1 ? a : 1 / a;
            float halfShort = orthographicSize;
            // With size 5 and maxAspect 2.4, an aspect of 9.6 gives a short half of 2.5 and a long
            // half of 24, the same area as 5 by 12 at the limit.
            if (elongation > maxAspect) halfShort *= std::sqrt(maxAspect / elongation);
            // In portrait the short side is the width, so dividing by the aspect gives the height:
            // 5 at aspect 0.5 becomes 10.
            return a >= 1 ? halfShort : halfShort / a;
        }
    }
    return orthographicSize;
}

float Camera::HalfHeight() const {
    return HalfHeightForAspect(aspect());
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 cam = gameObject()->position();
    // Turning by the negative angle undoes the camera's roll, so that the half extents apply along
    // the view's own axes.
    Vec2 local = math::Rotate(Vec2{world.x - cam.x, world.y - cam.y}, -gameObject()->eulerAngles().z);
    Vec2 half = HalfExtents();
    return {0.5f + local.x / (2 * half.x), 0.5f + local.y / (2 * half.y), world.z - cam.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    Vec3 cam = gameObject()->position();
    Vec2 half = HalfExtents();
    Vec2 local{(vp.x - 0.5f) * 2 * half.x, (vp.y - 0.5f) * 2 * half.y};
    Vec2 w = math::Rotate(local, gameObject()->eulerAngles().z);
    return {cam.x + w.x, cam.y + w.y, cam.z + vp.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 vp = WorldToViewportPoint(world);
    return {vp.x * float(pixelWidth()), vp.y * float(pixelHeight()), vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint({s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z});
}

Vec3 Camera::ScreenCornerToWorldPoint(bool right, bool top) const {
    return ScreenToWorldPoint({right ? float(pixelWidth()) : 0.0f, top ? float(pixelHeight()) : 0.0f, 0});
}

}  // namespace eng
