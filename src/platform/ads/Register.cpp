#include "platform/ads/Register.h"

namespace eng {
// The advert service is a process-wide service (AdService.h) that content never names, so there is nothing to
// register; its engine module attaches itself to the world on the first request.
void RegisterAdsTypes() {}
}  // namespace eng
