#include "platform/ads/Register.h"

namespace eng {
void RegisterAdsTypes() {}
}  // namespace eng
