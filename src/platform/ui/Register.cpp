#include "platform/ui/Register.h"

namespace eng {
void RegisterUiTypes() {}
}  // namespace eng
