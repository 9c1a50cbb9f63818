#pragma once
// Registers the behaviour types of the ads module.
namespace eng {
void RegisterAdsTypes();
}  // namespace eng
