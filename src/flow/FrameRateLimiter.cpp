/*
 * Copies one content value into the application-wide options at start; nothing here restores the
 * earlier settings when the object goes.
 */
#include "flow/FrameRateLimiter.h"

#include "platform/app/Application.h"
#include "platform/core/Fields.h"

namespace game {

void FrameRateLimiter::Fields(eng::FieldVisitor& v) {
    v("targetFrameRate", targetFrameRate, eng::InRange(-1, 1000));
}

void FrameRateLimiter::Start() {
    eng::Application::Options().vSyncCount = 0;
    eng::Application::Options().targetFrameRate = targetFrameRate;
}

}  // namespace game
