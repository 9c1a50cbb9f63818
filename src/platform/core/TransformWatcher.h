#pragma once
// Hears of the world-transform changes of the nodes it watches (SceneObject::AddTransformWatcher): a node's
// own moves and its ancestors'. Called from inside the change, so it notes what moved and acts later; it must
// not change the hierarchy. For registries that keep positions of many nodes that seldom move.
namespace eng {

class SceneObject;

class TransformWatcher {
public:
    virtual void TransformChanged(SceneObject* node) = 0;

protected:
    ~TransformWatcher() = default;
};

}  // namespace eng
