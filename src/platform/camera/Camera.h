#pragma once
// An orthographic camera looking down the z axis. `orthographicSize` is half the visible height in world
// units; the width follows the screen's aspect. The object's z rotation turns the view.
//
// Screen points are pixels with the origin at the bottom-left of the screen and y up; viewport points are the
// same over [0, 1]. The z of a screen or viewport point is the distance in front of the camera (world z minus
// the camera's z), so ScreenToWorldPoint({x, y, 0}) lies at the camera's own depth.
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace eng {

class Camera : public Behaviour {
public:
    float orthographicSize = 5;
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
    void SetPixelSize(int w, int h) { pixelW_.value = w, pixelH_.value = h; }
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
    // Pixels per world unit on screen.
    float PixelsPerUnit() const { return float(pixelHeight()) / (2.0f * orthographicSize); }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The world point seen at a screen corner, at the camera's depth (right/top pick the corner).
    Vec3 ScreenCornerToWorldPoint(bool right, bool top) const;
    // Half extents of the view in world units (before rotation).
    Vec2 HalfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

private:
    NoCopy<int> pixelW_, pixelH_;
};

}  // namespace eng
