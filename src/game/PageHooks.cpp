// What the web page (and its browser tests) can ask the running game: which scene is on, where the player is,
// the time scale (0 while paused), and where each active button and the joystick are on the canvas; and what
// it can tell it: the safe-area insets the browser knows (CSS env(safe-area-inset-*), in CSS pixels), which
// SDL does not. Exported only in the browser build.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/camera/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerMovement.h"

namespace {
using namespace eng;
using game::PlayerMovement;
using UiLayout::ScreenRectOf;

nlohmann::json RectJson(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

std::string Inspect() {
    nlohmann::json j;
    World* w = World::Current();
    if (!w) return "{}";
    Scene* active = w->Scenes().GetActiveScene();
    j["scene"] = active ? active->name : "";
    j["buildIndex"] = active ? active->buildIndex : -1;
    j["frame"] = Time().frameCount;
    j["screen"] = {Input::screenSize().x, Input::screenSize().y};
    if (PlayerMovement* p = FindObjectOfType<PlayerMovement>()) {
        const Vec3 at = p->gameObject()->position();
        j["player"] = {at.x, at.y};
    }
    j["timeScale"] = Time().timeScale;
    nlohmann::json buttons = nlohmann::json::object();
    for (Button* b : FindObjectsOfType<Button>())
        buttons[b->gameObject()->name] = RectJson(ScreenRectOf(b->gameObject()));
    j["buttons"] = buttons;
    if (OnScreenJoystick* s = FindObjectOfType<OnScreenJoystick>()) {
        const Vec2 c = s->BaseCenterPixels();
        j["joystick"] = {{"grabbed", s->IsGrabbed()},
                         {"base", {c.x, c.y}},
                         {"radius", s->RadiusPixels()},
                         {"direction", {s->Direction().x, s->Direction().y}}};
    }
    return j.dump();
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* game_inspect() {
    static std::string last;
    last = Inspect();
    return last.c_str();
}
// Insets in CSS pixels (left, top, right, bottom); a negative one goes back to the default margin.
extern "C" EMSCRIPTEN_KEEPALIVE void game_set_safe_area(float left, float top, float right, float bottom) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        Screen::SetSafeAreaInsetsDp(std::nullopt);
    else
        Screen::SetSafeAreaInsetsDp(Insets{left, top, right, bottom});
}
#endif
