#pragma once
// Base of world renderers (sprites, meshes, particles): the sorting layer and order, and registration with
// the render module while enabled. Draw order, back to front: sorting layer, then sorting order; within equal
// ones renderers without y-sorting first, in the order they were enabled, then y-sorted ones by y, higher y
// behind.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/render/SortingLayer.h"

namespace eng {

class RenderModule;

class Renderer2D : public Behaviour {
public:
    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Order by y within the layer and order.
    virtual bool UsesYSort() const { return false; }

    enum class Kind { Sprite, Mesh, Particles };
    Kind kind() const { return kind_; }
    uint64_t enableSequence() const { return enableSeq_; }

private:
    friend class RenderModule;
    // Registration with the render module (runtime, never copied by clones).
    RenderModule* module_ = nullptr;
    uint64_t enableSeq_ = 0;
    size_t moduleIndex_ = 0;

protected:
    explicit Renderer2D(Kind k) : kind_(k) {}
    Kind kind_;
};

}  // namespace eng
