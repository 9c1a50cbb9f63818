/*
 * Forwards the engine's fixed-step, scene-unload and end-of-frame hooks and the counters to the
 * PhysicsWorld it owns; the destructor is defined here because unique_ptr needs the complete type
 * to delete it.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/physics/PhysicsWorld.h"

namespace eng {

PhysicsModule::PhysicsModule() : world_(std::make_unique<PhysicsWorld>()) {}
PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::FixedStep(float dt) {
    world_->Step(dt);
}
void PhysicsModule::OnSceneUnloading(Scene& scene) {
    world_->SceneUnloading(scene);
}
void PhysicsModule::EndFrame() {
    world_->EndFrame();
}

size_t PhysicsModule::ColliderCount() const {
    return world_->ColliderCount();
}
size_t PhysicsModule::BodyCount() const {
    return world_->BodyCount();
}
size_t PhysicsModule::TouchingPairCount() const {
    return world_->TouchingPairCount();
}

}  // namespace eng
