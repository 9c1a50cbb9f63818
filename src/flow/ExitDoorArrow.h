#pragma once
// The on-screen guide to the exit door. Hidden from the level's start until the door spawner announces the
// door; then it shows with the "StartFlash" animation and its sound, asks for a path from the player to the
// door ten times a second, and each frame, while its sprite is in the transparent phase of the flash, moves
// to the edge of the view towards the first waypoint beyond it and points its local up there. Without a
// usable path (none yet, or one that does not end at the door) it points straight at the door.
//
// The view rectangle is fixed at start from the main camera: `screenSize` is the view's width and height in
// world units (from the screen's bottom-left to its top-right corner, wherever the camera stands), half of
// each is the half-extent of the view around the player (and, for the clamp, around the camera), and that is
// shrunk by `screenBoundsIndent` on every side. So the arrow sits the indent inside the screen's edge. The
// levels' camera (orthographic size 7 at 16:9: a view of 24.9 x 14 units) with the arrow's indent of 2 gives
// it a band of +-10.4 units around the camera across and +-5 up and down. An indent that would leave no
// rectangle (half the view's smaller side or more) is refused with a warning and replaced by a fifth of that
// half, so the rectangle never turns inside out.
//
// Content type "ExitDoorArrow", on an object with an Animator (trigger "StartFlash"), an AudioSource (the
// flash sound, playOnAwake off) and a SpriteRenderer on itself or a child (whose alpha tells the transparent
// phase): `player` (empty: the object with PlayerMovement; one without a PathRequester is given one),
// `screenBoundsIndent` (world units, 8; the arrow prefab sets 2, about half its sprite),
// `timeBeforeGenerateNextPath` (seconds, 0.1).
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/pathfinding/PathResult.h"

namespace eng {
class Animator;
class PathFinder;
class PathRequester;
class SpriteRenderer;
}  // namespace eng

namespace game {

class ExitDoorSpawner;

class ExitDoorArrow : public eng::Behaviour {
public:
    static constexpr float kAngleOffset = 270;  // degrees: turns the local up onto the target's direction
    static constexpr float kTransparentAlpha = 0.01f;
    static constexpr float kUsablePathDistance = 2;  // the last waypoint must lie this close to the door
    static constexpr float kFallbackIndent = 0.2f;   // of the smaller half-extent, for an indent too large

    eng::Ref<eng::Animator> animator;  // own, at creation
    eng::Ref<ExitDoorSpawner> eds;     // by type, at creation
    eng::Ref<eng::SceneObject> player;
    eng::Ref<eng::PathRequester> playerSeeker;  // on `player`, at creation
    eng::Ref<eng::PathFinder> pathfinding;      // by type, at creation
    std::optional<eng::PathResult> path;        // the last path that completed without error
    float screenBoundsIndent = 8;
    eng::Vec2 screenSize;
    float timeBeforeGenerateNextPath = 0.1f;
    eng::Ref<eng::SceneObject> exitDoor;  // found when the path requests begin
    float zPos = 0;
    bool sceneJustLaunched = true;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    // ExitDoorSpawned listener: shows the arrow, flashes it and plays its sound.
    void OnExitDoorSpawned(eng::SceneObject* door);
    // Recentres the grid on the arrow, rescans it and asks for a path, every timeBeforeGenerateNextPath
    // seconds.
    eng::Task GeneratePathCoroutine();
    void OnPathComplete(const eng::PathResult& p);
    // Strictly inside the view rectangle around the player, shrunk by the indent (the edge counts as
    // outside).
    bool WayPointInCameraView(eng::Vec2 wayPointPos) const;

    // The stored path ends near the door (x and y only).
    bool HasUsablePath() const;
    // The point the arrow aims at this frame: along a usable path, else the door.
    eng::Vec2 TargetPoint() const;
    // The clamp of a point into the camera-centred rectangle (lower bound tested first).
    eng::Vec2 ClampToView(eng::Vec2 point, eng::Vec2 cameraPos) const;
    // The grid centre for a node position: each coordinate rounded half to even.
    static eng::Vec2 GridCenterFor(eng::Vec3 nodePosition);
    // The indent to use for a view of `size`: `indent` while it leaves a rectangle, else the fallback.
    static float IndentFor(eng::Vec2 size, float indent);

private:
    eng::SpriteRenderer* Sprite() const;
    eng::Vec2 PlayerPosition() const;
};

}  // namespace game
