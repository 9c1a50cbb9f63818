#pragma once
// Development probe: plays the part of a player for offscreen runs and screenshots. It clicks buttons at
// given moments and holds the joystick in a direction over given spans, timed in real time since it started
// (a paused menu stops scaled time). Content type "DemoInput": `clicks`, a list of {"at": seconds, "button":
// "#id"}; `steering`, a list of
// {"from": seconds, "to": seconds, "direction": [x, y]} fed to `joystick` (empty: the one found by type).
#include <vector>

#include "platform/core/Behaviour.h"

namespace eng {
class Button;
class OnScreenJoystick;
}  // namespace eng

namespace game {

class DemoInput : public eng::Behaviour {
public:
    struct Click {
        float at = 0;
        eng::Ref<eng::Button> button;
        void Fields(eng::FieldVisitor& v);
    };
    struct Steer {
        float from = 0, to = 0;
        eng::Vec2 direction;
        void Fields(eng::FieldVisitor& v);
    };
    std::vector<Click> clicks;
    std::vector<Steer> steering;
    eng::Ref<eng::OnScreenJoystick> joystick;

    void Fields(eng::FieldVisitor& v) override;
    void Update() override;

private:
    double elapsed_ = 0;
    size_t next_ = 0;
    bool steered_ = false;
};

}  // namespace game
