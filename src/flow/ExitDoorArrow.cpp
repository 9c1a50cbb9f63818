/*
 * Shows a flashing arrow at the edge of the view that leads the player to the exit door. Awake
 * gathers the references, the first OnEnable only subscribes to the spawner, and Start measures
 * the view and hides the object. The spawner's announcement activates it again, and that second
 * OnEnable starts the loop of path requests. Completed paths land in `path`, from which LateUpdate
 * picks a target, clamps it into the view and turns the arrow. Until the loop has found the door,
 * LateUpdate does nothing.
 */
#include "flow/ExitDoorArrow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/ExitDoor.h"
#include "flow/ExitDoorSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathRequester.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"

namespace game {
using namespace eng;

void ExitDoorArrow::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("player", player);
    v("screenBoundsIndent", screenBoundsIndent);
    v("timeBeforeGenerateNextPath", timeBeforeGenerateNextPath);
}

std::string ExitDoorArrow::Validate() const {
    if (screenBoundsIndent < 0) return "screenBoundsIndent: must not be negative";
    if (timeBeforeGenerateNextPath < 0) return "timeBeforeGenerateNextPath: must not be negative";
    return {};
}

void ExitDoorArrow::Awake() {
    animator = GetComponent<Animator>();
    if (!player)
        if (auto* pm = FindObjectOfType<PlayerMovement>()) player = pm->gameObject();
    if (player) playerSeeker = player->GetComponent<PathRequester>();
    if (player && !playerSeeker) {
        // The arrow asks through the player's requester; a player made without one gets one here.
        Log::Info("ExitDoorArrow: the player has no PathRequester, adding one", this);
        playerSeeker = player->AddComponent<PathRequester>();
    }
    pathfinding = FindObjectOfType<PathFinder>();
    eds = FindObjectOfType<ExitDoorSpawner>();
    if (!eds)
        Log::Warning("ExitDoorArrow: no ExitDoorSpawner in the loaded scenes, the arrow stays hidden", this);
}

void ExitDoorArrow::OnEnable() {
    // Subscribed again at every enabling; the door is announced only once per level.
    if (eds) eds->ExitDoorSpawned.Subscribe([this](SceneObject* door) { OnExitDoorSpawned(door); }, this);
    // The first enabling comes before any door exists, so it only clears the flag; path requests
    // begin with the next one.
    if (sceneJustLaunched) {
        sceneJustLaunched = false;
        return;
    }
    StartCoroutine(GeneratePathCoroutine());
}

float ExitDoorArrow::IndentFor(Vec2 size, float indent) {
    const float half = std::min(size.x, size.y) / 2;
    return indent < half ? indent : kFallbackIndent * half;
}

void ExitDoorArrow::Start() {
    Camera* cam = Camera::main();
    // Puts the arrow just past the near plane: a camera at z -10 with a near plane of 0.3 gives
    // -9.69.
    if (cam) zPos = cam->gameObject()->position().z + cam->nearClipPlane + 0.01f;
    // Comes before the camera test, so the arrow is hidden even when there is no camera.
    gameObject()->SetActive(false);
    if (!cam) {
        Log::Warning("ExitDoorArrow: no main camera at start, the view rectangle is empty", this);
        return;
    }
    const Vec2 topRight =
        cam->ScreenToWorldPoint({float(cam->pixelWidth()), float(cam->pixelHeight()), 0}).xy();
    const Vec2 bottomLeft = cam->ScreenToWorldPoint({0, 0, 0}).xy();
    screenSize = {std::fabs(topRight.x - bottomLeft.x), std::fabs(topRight.y - bottomLeft.y)};
    const float indent = IndentFor(screenSize, screenBoundsIndent);
    // IndentFor returns an accepted indent unchanged, so the exact comparison is enough. The
    // replacement is written back because the view test and the clamp both read the field.
    if (indent != screenBoundsIndent) {
        Log::Warning("ExitDoorArrow: screenBoundsIndent " + std::to_string(screenBoundsIndent) +
                         " leaves no room in the camera's view of " + std::to_string(screenSize.x) + " x " +
                         std::to_string(screenSize.y) + " units; using " + std::to_string(indent),
                     this);
        screenBoundsIndent = indent;
    }
}

void ExitDoorArrow::OnExitDoorSpawned(SceneObject*) {
    // Activation comes first, since it runs OnEnable and so starts the path requests.
    gameObject()->SetActive(true);
    if (animator) animator->SetTrigger("StartFlash");
    if (auto* a = GetComponent<AudioSource>()) a->Play();
}

Vec2 ExitDoorArrow::GridCenterFor(Vec3 p) {
    return {math::RoundHalfToEven(p.x), math::RoundHalfToEven(p.y)};
}

Task ExitDoorArrow::GeneratePathCoroutine() {
    // Looked up once, before the loop; the spawner clones the door before announcing it, so it
    // already exists by then.
    if (auto* d = FindObjectOfType<ExitDoor>()) exitDoor = d->gameObject();
    for (;;) {
        if (pathfinding) {
            // The grid is moved and rescanned before the request, so the path is asked for on a
            // grid around the arrow's current position.
            pathfinding->gridCenter = GridCenterFor(position());
            pathfinding->Rescan();
        }
        if (playerSeeker && player && exitDoor)
            playerSeeker->RequestPath(
                player->position(), exitDoor->position(), [this](const PathResult& p) { OnPathComplete(p); },
                this);
        co_await WaitForSeconds(timeBeforeGenerateNextPath);
    }
}

// A failed request leaves the previous path in place; HasUsablePath decides whether that one still
// ends near the door.
void ExitDoorArrow::OnPathComplete(const PathResult& p) {
    if (!p.hasError) path = p;
}

Vec2 ExitDoorArrow::PlayerPosition() const {
    return player ? player->position().xy() : Vec2{};
}

bool ExitDoorArrow::WayPointInCameraView(Vec2 point) const {
    const Vec2 p = PlayerPosition();
    const float w = screenSize.x, h = screenSize.y, m = screenBoundsIndent;
    return point.x > p.x + m - w / 2 && point.x < p.x + w / 2 - m && point.y > p.y + m - h / 2 &&
           point.y < p.y + h / 2 - m;
}

bool ExitDoorArrow::HasUsablePath() const {
    if (!path || path->waypoints.empty() || !exitDoor) return false;
    return Vec2::Distance(path->waypoints.back(), exitDoor->position().xy()) < kUsablePathDistance;
}

// With five waypoints `last` is 3: indices 0 to 2 are tested, and the first one out of view is
// returned. If all three are in view, index 3 is returned without a test.
Vec2 ExitDoorArrow::TargetPoint() const {
    if (!HasUsablePath()) return exitDoor ? exitDoor->position().xy() : Vec2{};
    const std::vector<Vec2>& w = path->waypoints;
    // Never the last waypoint: the walk stops at the second-to-last (the first of a path of one or two).
    const size_t last = w.size() >= 2 ? w.size() - 2 : 0;
    size_t i = 0;
    while (i < last && WayPointInCameraView(w[i])) ++i;
    return w[i];
}

// Centred on the camera, unlike WayPointInCameraView, which is centred on the player. With the
// camera at the origin, a 24.9 x 14 view and an indent of 2, the target (30, 3) becomes (10.45,
// 3).
Vec2 ExitDoorArrow::ClampToView(Vec2 t, Vec2 c) const {
    const float w = screenSize.x, h = screenSize.y, m = screenBoundsIndent;
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    return {clamp(t.x, c.x + m - w / 2, c.x + w / 2 - m), clamp(t.y, c.y + m - h / 2, c.y + h / 2 - m)};
}

SpriteRenderer* ExitDoorArrow::Sprite() const {
    return gameObject()->GetComponentInChildren<SpriteRenderer>(true);
}

void ExitDoorArrow::LateUpdate() {
    if (!exitDoor) return;
    const Vec2 target = TargetPoint();
    SpriteRenderer* sr = Sprite();
    // Only while the flash is transparent, so the arrow never jumps on screen.
    if (!sr || sr->color.a > kTransparentAlpha) return;
    Camera* cam = Camera::main();
    const Vec2 c = cam ? cam->gameObject()->position().xy() : Vec2{};
    const Vec2 at = ClampToView(target, c);
    gameObject()->SetPosition({at.x, at.y, zPos});
    if (sr->color.a > kTransparentAlpha) return;
    // Measured from the clamped position to the unclamped target. A target straight above gives 90
    // + 270 = 360, which leaves local up pointing up.
    const float angle = float(eng::math::Atan2(double(target.y - at.y), double(target.x - at.x)) *
                              (180.0 / 3.14159265358979323846));
    gameObject()->SetEulerAngles({0, 0, angle + kAngleOffset});
}

}  // namespace game
