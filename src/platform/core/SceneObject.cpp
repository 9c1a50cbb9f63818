/*
 * Implements the scene tree: nodes own their children, and moving a node passes its unique_ptr
 * from one list to another. World transforms are computed on demand and cached, so a change to a
 * local transform or parent must go through MarkDirty, which also reaches descendants, watchers
 * and the world's move queue. The effective active flag is cached likewise and pushed down from
 * parent to child. The current World hears of activity changes and new behaviours only for nodes
 * that are in a scene.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformWatcher.h"
#include "platform/core/World.h"

namespace eng {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() {
    // Behaviours go before children so that a behaviour never outlives its object's subtree.
    components_.clear();
    children_.clear();
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Takes the first child with a matching name at each level and does not backtrack: with two
// children named "Body", "Body/Head" fails if only the second has a "Head". An empty part, as
// after a trailing slash, matches only a child with an empty name.
SceneObject* SceneObject::Find(const std::string& path) const {
    const SceneObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur);
}

int SceneObject::SiblingIndex() const {
    const std::vector<std::unique_ptr<SceneObject>>* list = parent_  ? &parent_->children_
                                                            : scene_ ? &scene_->roots_
                                                                     : nullptr;
    if (!list) return 0;
    // Siblings seldom move: the last place, or the one before it (an earlier sibling went), is usually right.
    const size_t hint = siblingHint_;
    if (hint < list->size() && (*list)[hint].get() == this) return int(hint);
    if (hint > 0 && hint - 1 < list->size() && (*list)[hint - 1].get() == this)
        return int(siblingHint_ = hint - 1);
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return int(siblingHint_ = uint32_t(i));
    return 0;
}

bool SceneObject::IsChildOf(const SceneObject* other) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

// Hands ownership to the caller and clears the parent link, but leaves the scene pointer and
// cached flags alone; SetParent refreshes those after placing the node.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            auto p = std::move(*it);
            children_.erase(it);
            p->parent_ = nullptr;
            return p;
        }
    return nullptr;
}

void SceneObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Both values must be read before the node is detached, as they depend on the old parent.
    Affine world = LocalToWorld();
    bool wasActive = activeInHierarchy_;

    // Take ownership out of the old place.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                roots.erase(it);
                break;
            }
    }
    if (!self) return;  // a template root or an unowned object cannot be moved this way

    // A new parent brings its own scene; a move to the root level stays in the present one.
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        targetScene->roots_.push_back(std::move(self));
    }
    if (targetScene != scene_) SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        // Solves parent * local = world for local. With an unrotated, unscaled parent at x = 10
        // and the node at x = 12, the local x becomes 2.
        Affine local = parent_ ? parent_->LocalToWorld().Inverse() * world : world;
        localPos_ = local.t;
        localEuler_ = local.EulerAngles();
        localScale_ = local.LossyScale();
    }
    MarkDirty();
    UpdateActiveInHierarchy();
    // Told last, so that the World sees the finished hierarchy, and only when the effective state
    // really changed.
    if (wasActive != activeInHierarchy_ && World::Current() && scene_)
        World::Current()->OnActiveChanged(this, activeInHierarchy_);
}

// Reads the parent's cached flag, so that must be current already; the recursion keeps this true
// by setting each node before its children.
void SceneObject::UpdateActiveInHierarchy() {
    bool a = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    activeInHierarchy_ = a;
    for (auto& c : children_) c->UpdateActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
    // Switching on a node below an inactive parent changes only its own flag, so the World is not
    // told.
    if (was != activeInHierarchy_ && scene_ && World::Current())
        World::Current()->OnActiveChanged(this, activeInHierarchy_);
}

void SceneObject::AddTransformWatcher(TransformWatcher* watcher, const Object* owner) {
    if (!watches_) watches_ = std::make_unique<std::vector<Watch>>();
    // Watchers that went without a word leave their entries; nodes that are watched for long collect them.
    std::erase_if(*watches_, [](const Watch& w) { return !w.owner.GetObject(); });
    // Adding a known watcher again replaces its owner instead of making a second entry, which
    // keeps it to one call per change.
    for (auto& w : *watches_)
        if (w.watcher == watcher) {
            w.owner.SetObject(const_cast<Object*>(owner));  // its earlier owner may be gone
            return;
        }
    Watch w{watcher, {}};
    w.owner.SetObject(const_cast<Object*>(owner));
    watches_->push_back(w);
}

void SceneObject::RemoveTransformWatcher(const TransformWatcher* watcher) {
    if (watches_) std::erase_if(*watches_, [&](const Watch& w) { return w.watcher == watcher; });
}

// Callers must have checked watches_. Entries whose owner is gone are dropped first so that their
// watchers are not called. The loop walks the live vector, so TransformChanged must not add or
// remove watchers on this node.
void SceneObject::TellWatchers() {
    std::erase_if(*watches_, [](const Watch& w) { return !w.owner.GetObject(); });
    for (auto& w : *watches_) w.watcher->TransformChanged(this);
}

void SceneObject::TellWatchersDestroyed() {
    if (!watches_) return;
    std::vector<Watch> told = *watches_;  // a watcher may stop watching from its call
    for (auto& w : told) {
        const Object* owner = w.owner.GetObject();
        if (owner && !owner->IsDestroyPending()) w.watcher->WatchedDestroyed(this);
    }
}

// Runs through the whole subtree even where nodes are dirty already; stopping early would miss
// version bumps and watcher calls below. The dirty flag is set before watchers are told, so one
// that reads this node's world transform gets the new value.
void SceneObject::MarkDirty() {
    worldDirty_ = true;
    ++transformVersion_;
    if (watches_) TellWatchers();
    // queuedMoved_ keeps a node from being queued again while its earlier move notice is
    // outstanding.
    if (notifyTransform_ && !queuedMoved_ && scene_ && World::Current()) {
        queuedMoved_ = true;
        World::Current()->NotifyMoved(this);
    }
    for (auto& c : children_) c->MarkDirty();
}

void SceneObject::SetLocalPosition(Vec3 p) {
    localPos_ = p;
    MarkDirty();
}
void SceneObject::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = {math::WrapDegrees(e.x), math::WrapDegrees(e.y), math::WrapDegrees(e.z)};
    MarkDirty();
}
void SceneObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

// Recomputes upwards only as far as the nearest clean ancestor. The reference is to the cached
// matrix, which a later call may overwrite, so copy it to keep an old value, as SetParent does.
const Affine& SceneObject::LocalToWorld() const {
    if (worldDirty_) {
        Affine local = Affine::TRS(localPos_, localEuler_, localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void SceneObject::SetPosition(Vec3 p) {
    // Takes the world point into the parent's space: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 is stored as 2.
    localPos_ = parent_ ? parent_->LocalToWorld().Inverse().Point(p) : p;
    MarkDirty();
}

// Divides each column by its axis scale to leave rotation alone. A zero scale divides by 1
// instead, which avoids a division by zero.
static Affine PureRotation(const Affine& a) {
    Vec3 s = a.LossyScale();
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][j] / ((&s.x)[j] == 0 ? 1 : (&s.x)[j]);
    return r;
}

void SceneObject::SetEulerAngles(Vec3 e) {
    if (!parent_) {
        SetLocalEulerAngles(e);
        return;
    }
    Affine pr = PureRotation(parent_->LocalToWorld());
    Affine want = Affine::TRS({}, e, {1, 1, 1});
    // The parent's rotation is undone first: under a parent turned 30 degrees about y, a wanted 90
    // about y is stored as 60.
    Affine local = pr.Inverse() * want;
    SetLocalEulerAngles(local.EulerAngles());
}

// Both setters work from the parent's transform, so neither disturbs the other's result; watchers
// are told twice.
void SceneObject::SetPositionAndEuler(Vec3 p, Vec3 e) {
    SetEulerAngles(e);
    SetPosition(p);
}

Behaviour* SceneObject::AttachComponent(std::unique_ptr<Behaviour> b, const TypeInfo* type) {
    Behaviour* raw = b.get();
    // Owner, type and phases must be in place before the World is told, since it receives the
    // behaviour itself.
    raw->go_ = this;
    raw->type_ = type;
    // A record made for another class (a base) cannot speak for this behaviour's overrides or kinds.
    raw->exactType_ = type && type->type == typeid(*raw);
    // Without an exact record the behaviour is entered for all frame phases, so an override the
    // record does not know of is not missed.
    raw->phases_ = raw->exactType_ ? type->phases : uint8_t(kAllFramePhases);
    components_.push_back(std::move(b));
    if (scene_ && World::Current()) World::Current()->OnComponentAttached(raw);
    return raw;
}

// Sets the scene on the child alone, not on its descendants, and does not tell the World, so it
// suits trees still being built; DoLoad later sets the scene throughout.
void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->scene_ = scene_;
    // The parent link is already set here, so the active flag is worked out against the new
    // parent.
    child->MarkDirty();
    child->UpdateActiveInHierarchy();
    children_.push_back(std::move(child));
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> r;
    for (auto& o : roots_) r.push_back(o.get());
    return r;
}

}  // namespace eng
