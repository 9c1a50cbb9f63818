#pragma once
// What the layout tests share: a tap on a button by its object's name. Each test starts from a fresh process
// (support/ProcessWide.h): the screen's density and safe area, the advert service, queued input, the menu's
// switch count, so the first level switch plays the advert and the adverts set themselves up again.
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/ProcessWide.h"

namespace layouttest {

// The active button of that object name (the last found), or null.
inline eng::Button* FindButton(const std::string& name) {
    eng::Button* found = nullptr;
    for (eng::Button* b : eng::FindObjectsOfType<eng::Button>())
        if (b->gameObject()->name == name && b->isActiveAndEnabled()) found = b;
    return found;
}

// A finger down on the button's centre for a frame, then lifted; `frame` runs one frame.
template <class F>
bool Tap(const std::string& button, F&& frame) {
    eng::Button* b = FindButton(button);
    if (!b) return false;
    const eng::Rect r = eng::UiLayout::ScreenRectOf(b->gameObject());
    const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    eng::Input::InjectPointer(4, eng::TouchPhase::Began, at);
    frame();
    eng::Input::InjectPointer(4, eng::TouchPhase::Ended, at);
    frame();
    return true;
}

}  // namespace layouttest
