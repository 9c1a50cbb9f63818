/*
 * Gives the type registry the two camera behaviours, each under the name passed as a string.
 */
#include "platform/camera/Register.h"

#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/TypeInfo.h"

namespace eng {
void RegisterCameraTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<Camera>("Camera");
    r.Register<FollowCamera>("FollowCamera");
}
}  // namespace eng
