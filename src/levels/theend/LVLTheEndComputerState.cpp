/*
 * Tracks whether the player is near the computer and whether its menu is open. Trigger contacts,
 * ChangeCurrentState and the opening input only write currentState; Update compares it with
 * previousState and raises ComputerStateChanged. Listeners therefore hear of a change in Update,
 * not at the moment it is made.
 */
#include "levels/theend/LVLTheEndComputerState.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace game {

using eng::Vec2;

namespace {
// Listed in the order of the enum's values, 0 to 2; a new state needs its name at the matching
// place.
const std::vector<std::string> kStateNames = {"Idle", "Highlight", "Menu"};
bool IsPlayer(eng::Collider2D* c) {
    return c && c->gameObject() && c->gameObject()->CompareTag("Player");
}
}  // namespace

void LVLTheEndComputerState::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("sr", sr);
    v("col", col);
    v("joystick", joystick);
    v.Enum("previousState", previousState, kStateNames);
    v.Enum("currentState", currentState, kStateNames);
}

void LVLTheEndComputerState::Awake() {
    sr = GetComponent<eng::SpriteRenderer>();
    col = GetComponent<eng::Collider2D>();
}

void LVLTheEndComputerState::Start() {
    // Makes the initial state count as already announced, so a state loaded from content raises no
    // event.
    previousState = currentState;
}

void LVLTheEndComputerState::OnTriggerEnter2D(eng::Collider2D* other) {
    if (IsPlayer(other)) currentState = ComputerState::Highlight;
}

void LVLTheEndComputerState::OnTriggerExit2D(eng::Collider2D* other) {
    // Applies in Menu as well: walking out of the area goes straight to Idle.
    if (IsPlayer(other)) currentState = ComputerState::Idle;
}

void LVLTheEndComputerState::Update() {
    if (currentState != previousState) {
        if (ComputerStateChanged.ListenerCount() > 0) ComputerStateChanged.Invoke(currentState);
        // Copied after the call, so a state set by a listener during the announcement is not
        // announced itself.
        previousState = currentState;  // as the listeners left it
    }
    // A Menu state set here is announced in the next Update, since the comparison above has
    // already run.
    if (currentState == ComputerState::Highlight) CheckForOpening();
}

void LVLTheEndComputerState::CheckForOpening() {
    if (!joystick) joystick = eng::FindObjectOfType<eng::OnScreenJoystick>(true);
    // Steering (0.5, 0) still lets input through, while (0.5, 0.5) returns here, before the E key
    // is read as well.
    if (eng::OnScreenJoystick* j = joystick.Get())
        if (std::fabs(j->Horizontal()) > kSteeringDeadZone && std::fabs(j->Vertical()) > kSteeringDeadZone)
            return;

    if (eng::Input::GetKeyDown(eng::Key::E)) {
        currentState = ComputerState::Menu;
        return;
    }
    Vec2 screen;
    if (eng::Input::GetMouseButtonDown(0))
        screen = eng::Input::mousePosition();
    else if (eng::Input::touchCount() > 0)
        screen = eng::Input::touches()[0].position;
    else
        return;

    const eng::Camera* cam = eng::Camera::main();
    const eng::Collider2D* c = col.Get();
    if (!cam || !c) return;
    const eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    if (BoundsContain(*c, world.xy())) currentState = ComputerState::Menu;
}

// The test is against the enclosing box, not the outline: for a triangle (0, 0), (2, 0), (0, 2)
// the point (2, 2) counts as inside. Edges are included.
bool LVLTheEndComputerState::BoundsContain(const eng::Collider2D& c, Vec2 p) {
    Vec2 lo, hi;
    if (c.GetShape() == eng::Collider2D::Shape::Circle) {
        const Vec2 centre = c.WorldCenter();
        const float r = c.WorldRadius();
        lo = centre - Vec2(r, r);
        hi = centre + Vec2(r, r);
    } else {
        const std::vector<Vec2> pts = c.WorldPoints();
        if (pts.empty()) return false;
        lo = hi = pts[0];
        for (const Vec2& q : pts) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
    }
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace game
