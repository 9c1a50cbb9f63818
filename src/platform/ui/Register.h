#pragma once
// Registers the behaviour types of the ui module.
namespace eng {
void RegisterUiTypes();
}  // namespace eng
