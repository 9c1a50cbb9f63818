#pragma once
// Fixes the frame rate for the whole process: at start, vertical sync off, then the target frame rate.
// Content type "FrameRateLimiter": `targetFrameRate` (frames per second, default 30).
#include "platform/core/Behaviour.h"

namespace game {

class FrameRateLimiter : public eng::Behaviour {
public:
    int targetFrameRate = 30;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
};

}  // namespace game
