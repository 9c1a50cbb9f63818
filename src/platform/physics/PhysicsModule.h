#pragma once
// The physics engine module: one Box2D world per eng::World (gravity (0, 0)). Each fixed step it moves
// colliders after their nodes, steps the simulation (8 velocity, 3 position iterations), writes the bodies
// back to their nodes and then dispatches the trigger and collision callbacks collected during the step.
// Components find it with `World::Current()->GetModule<PhysicsModule>()`; made by `CreatePhysicsModule`.
#include <cstddef>
#include <memory>

#include "platform/core/Module.h"

namespace eng {

class PhysicsWorld;

class PhysicsModule final : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    void FixedStep(float dt) override;
    void OnSceneUnloading(Scene& scene) override;
    void EndFrame() override;

    // What the simulation holds now: enabled colliders, enabled bodies, touching collider pairs.
    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t TouchingPairCount() const;

    PhysicsWorld& Simulation() { return *world_; }

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace eng
