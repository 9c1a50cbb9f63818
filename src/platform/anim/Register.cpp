#include "platform/anim/Register.h"

namespace eng {
void RegisterAnimTypes() {}
}  // namespace eng
