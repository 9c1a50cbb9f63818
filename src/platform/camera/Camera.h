#pragma once
// An orthographic camera looking down the z axis. The object's z rotation turns the view.
//
// How much of the world it shows follows the screen's shape by `fit`:
// - ShorterSide (the default): `orthographicSize` is half the shorter side of the view, so a phone turned
// from
//   landscape to portrait shows the same area, turned, and the distance one sees in the tighter direction is
//   the same at every shape. Beyond `maxAspect` (long side over short side) the short side gives way so that
//   the area grows no further (a very wide window does not see far along its long axis).
// - Area: `orthographicSize` is half the height at `referenceAspect` (width over height), and every other
//   shape shows the same area.
// - Height: `orthographicSize` is half the visible height whatever the shape.
// `HalfHeight()` is the result for the current pixel size; every transform below uses it, so a resize moves
// the view in the same frame.
//
// Screen points are pixels with the origin at the bottom-left of the screen and y up; viewport points are the
// same over [0, 1]. The z of a screen or viewport point is the distance in front of the camera (world z minus
// the camera's z), so ScreenToWorldPoint({x, y, 0}) lies at the camera's own depth.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

class Camera : public Behaviour {
public:
    enum class Fit { ShorterSide, Area, Height };
    float orthographicSize = 5;
    Fit fit = Fit::ShorterSide;
    float maxAspect = 2.4f;
    float referenceAspect = 16.0f / 9.0f;
    Color backgroundColor{0, 0, 0, 1};
    float depth = -1;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void OnEnable() override;
    void OnDisable() override;

    // The camera tagged "MainCamera" among the enabled ones, else the enabled camera of highest depth (the
    // first enabled of equal ones); null when no camera is enabled.
    static Camera* main();

    // Screen size the transforms use: the output's (Screen) unless set for this camera (tests, render
    // targets).
    void SetPixelSize(int w, int h) { pixelW_ = w, pixelH_ = h; }
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
    // Half the visible height in world units, as `fit` makes it for the current pixel size.
    float HalfHeight() const;
    // Pixels per world unit on screen.
    float PixelsPerUnit() const { return float(pixelHeight()) / (2.0f * HalfHeight()); }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The world point seen at a screen corner, at the camera's depth (right/top pick the corner).
    Vec3 ScreenCornerToWorldPoint(bool right, bool top) const;
    // Half extents of the view in world units (before rotation).
    Vec2 HalfExtents() const {
        const float h = HalfHeight();
        return {h * aspect(), h};
    }
    // The half height that `fit` gives for a screen of this aspect (width over height).
    float HalfHeightForAspect(float aspect) const;

private:
    int pixelW_ = 0, pixelH_ = 0;
};

}  // namespace eng
