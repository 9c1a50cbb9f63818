#pragma once
// Menu glue: lets content buttons show and hide a panel. Put it on the panel itself; the methods work while
// the panel is hidden (a binding reaches behaviours of inactive objects).
// Content type "ActiveToggle"; methods "Show", "Hide", "Toggle", "SetActive" (argument 0 or 1).
#include "platform/core/Behaviour.h"

namespace game {

class ActiveToggle : public eng::Behaviour {
public:
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    void Toggle() { gameObject()->SetActive(!gameObject()->activeSelf()); }
};

}  // namespace game
