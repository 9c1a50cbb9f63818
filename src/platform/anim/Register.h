#pragma once
// Registers the behaviour types of the anim module.
namespace eng {
void RegisterAnimTypes();
}  // namespace eng
