#include "platform/camera/Register.h"

namespace eng {
void RegisterCameraTypes() {}
}  // namespace eng
