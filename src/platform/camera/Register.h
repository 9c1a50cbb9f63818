#pragma once
// Registers the behaviour types of the camera module.
namespace eng {
void RegisterCameraTypes();
}  // namespace eng
