#pragma once
// Hears of the world-transform changes of the nodes it watches (SceneObject::AddTransformWatcher): a node's
// own moves and its ancestors', and the node's destruction. Called from inside the change (or the
// destruction, at the end of the frame), so it notes what happened and acts later; it must not change the
// hierarchy. For registries that keep positions of many nodes that seldom move, and for things that lean on
// another node.
namespace eng {

class SceneObject;

class TransformWatcher {
public:
    virtual void TransformChanged(SceneObject* node) = 0;
    // The node is being destroyed (alone or with an ancestor); it is still whole. Not told to a watcher whose
    // owner goes in the same destruction.
    virtual void WatchedDestroyed(SceneObject* node) { (void)node; }

protected:
    ~TransformWatcher() = default;
};

}  // namespace eng
