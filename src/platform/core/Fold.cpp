// World::FoldChildren and World::UnfoldChildren (Fold.h).
#include "platform/core/Fold.h"

#include <algorithm>

#include "platform/core/Schedulers.h"
#include "platform/core/World.h"

namespace eng {

namespace {
// The flags also shape the saved bytes: transform and watchers are present only when kTransform
// and kWatched are set, so the reader must test the same bits.
enum NodeFlags : uint8_t {
    kActive = 1,
    kCloneName = 2,  // named "<template name>(Clone)" (a copy made as a root)
    kTransform = 4,  // its local transform differs from the template's
    kWatched = 8,
    kNotifies = 16,  // reports its moves (colliders ask for it when they wake)
};
// One such byte per component, written just ahead of the component's own saved state.
enum LifeFlags : uint8_t { kAwake = 1, kStarted = 2, kEnabled = 4 };
}  // namespace

// A node may fold only if a fresh clone of its template plus the few things FoldNode writes can
// stand in for it. Whatever is not saved, such as tag, layer or children, must therefore match the
// template or be absent.
bool World::CanFold(const SceneObject* o) const {
    const SceneObject* src = o->source_;
    // Bare nodes are left alone: they may be places that something refers to (points, corners of areas).
    if (!src || !o->children_.empty() || o->components_.empty() || o->activeInHierarchy_ ||
        o->destroyPending_)
        return false;
    if (o->tag != src->tag || o->layer != src->layer) return false;
    // One bit, kCloneName, records the name, so only these two spellings can be restored.
    if (o->name != src->name && o->name != src->name + "(Clone)") return false;
    if (o->components_.size() != src->components_.size()) return false;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        const Behaviour& b = *o->components_[i];
        const Behaviour& s = *src->components_[i];
        // Components are compared by position because unfolding hands the saved state back by
        // position. Foldable lets each behaviour refuse.
        if (b.type_ != s.type_ || b.destroyPending_ || b.enabledCalled_ || !b.Foldable(s)) return false;
    }
    // A pending delayed destroy refers to this very object or component, and the rebuilt one would
    // be a different object.
    for (const DelayedDestroy& d : delayedDestroys_) {
        const Object* t = d.target.GetObject();
        if (t == o) return false;
        for (auto& c : o->components_)
            if (t == c.get()) return false;
    }
    return true;
}

// Writes one node and then tears it down, leaving the caller to erase it from its parent. The
// order of the Put calls is the format: UnfoldChildren must read the same types in the same order.
void World::FoldNode(SceneObject* o, uint32_t index, FoldWriter& w) {
    const SceneObject* src = o->source_;
    uint8_t flags = 0;
    if (o->activeSelf_) flags |= kActive;
    if (o->name != src->name) flags |= kCloneName;
    const bool moved = !(o->localPos_ == src->localPos_ && o->localEuler_ == src->localEuler_ &&
                         o->localScale_ == src->localScale_);
    if (moved) flags |= kTransform;
    // Dead watchers go first, so the flag and the count cover live ones only.
    if (o->watches_)
        std::erase_if(*o->watches_, [](const SceneObject::Watch& x) { return !x.owner.GetObject(); });
    const bool watched = o->watches_ && !o->watches_->empty();
    if (watched) flags |= kWatched;
    if (o->notifyTransform_) flags |= kNotifies;
    w.Put(src);
    w.Put(index);
    w.Put(flags);
    if (moved) {
        w.Put(o->localPos_);
        w.Put(o->localEuler_);
        w.Put(o->localScale_);
    }
    if (watched) {
        w.Put(uint32_t(o->watches_->size()));
        for (const SceneObject::Watch& x : *o->watches_) w.Put(x);
    }
    // Every component is saved before the loop below calls the first OnDestroy, so no teardown can
    // alter state still to be written.
    for (auto& c : o->components_) {
        w.Put(uint8_t((c->awakened_ ? kAwake : 0) | (c->started_ ? kStarted : 0) |
                      (c->enabled_ ? kEnabled : 0)));
        c->SaveFolded(w);
    }
    // Freed without a word to anyone: no watcher hears of it, nothing was enabled to be disabled.
    for (auto& c : o->components_) {
        tasks_->StopOwner(c.get());
        invokes_->Cancel(c.get(), nullptr);
        // OnDestroy is for components that were awakened, and the flag is set before the call so
        // that it is not made twice.
        if (c->awakened_ && !c->destroyedCalled_) {
            c->destroyedCalled_ = true;
            c->OnDestroy();
        }
    }
    // Entries are emptied rather than erased, so the list keeps its length and order.
    for (auto& m : moved_)
        if (m.GetObject() == o) m.SetObject(nullptr);
}

int World::FoldChildren(SceneObject* parent, FoldedChildren& out) {
    // The places kept are places among the children as they are: one fold at a time per parent.
    if (!parent || parent->activeInHierarchy_ || !out.empty()) return 0;
    // Positions are collected before anything is removed, so each index refers to the full child
    // list.
    std::vector<uint32_t> picked;
    for (size_t i = 0; i < parent->children_.size(); ++i)
        if (CanFold(parent->children_[i].get())) picked.push_back(uint32_t(i));
    if (picked.empty()) return 0;
    FoldWriter w(out.bytes_);
    for (uint32_t i : picked) FoldNode(parent->children_[i].get(), i, w);
    // Erased from the back so the remaining indices stay valid: for picks 1 and 3, child 3 goes
    // first and child 1 has not shifted.
    for (auto it = picked.rbegin(); it != picked.rend(); ++it)
        parent->children_.erase(parent->children_.begin() + *it);
    parent->children_.shrink_to_fit();
    // The folded children's watches on their parent are dead now.
    if (parent->watches_) {
        std::erase_if(*parent->watches_, [](const SceneObject::Watch& x) { return !x.owner.GetObject(); });
        if (parent->watches_->empty()) parent->watches_.reset();
    }
    out.count_ = int(picked.size());
    out.bytes_.shrink_to_fit();
    return out.count_;
}

// Rebuilds the children in ascending order of their saved index, which puts each back in its old
// place. If 1 and 3 of five were folded, 0, 2 and 4 remain; inserting at 1 and then at 3 restores
// the order.
void World::UnfoldChildren(SceneObject* parent, FoldedChildren& folded) {
    if (!parent || folded.empty()) return;
    FoldReader r(folded.bytes_.data(), folded.bytes_.data() + folded.bytes_.size());
    for (int n = 0; n < folded.count_ && !r.AtEnd(); ++n) {
        const SceneObject* src = r.Get<const SceneObject*>();
        const uint32_t index = r.Get<uint32_t>();
        const uint8_t flags = r.Get<uint8_t>();
        // The bytes hold the template as a plain pointer, so it must still exist when the children
        // are unfolded.
        std::unique_ptr<SceneObject> node = CloneTree(src);
        SceneObject* o = node.get();
        if (flags & kCloneName) o->name = src->name + "(Clone)";
        o->activeSelf_ = (flags & kActive) != 0;
        if (flags & kTransform) {
            o->localPos_ = r.Get<Vec3>();
            o->localEuler_ = r.Get<Vec3>();
            o->localScale_ = r.Get<Vec3>();
        }
        std::vector<SceneObject::Watch> watches;
        if (flags & kWatched) {
            const uint32_t count = r.Get<uint32_t>();
            // All watchers are read here, even those that have since died, because the reader must
            // move past them to reach the components.
            for (uint32_t k = 0; k < count; ++k) watches.push_back(r.Get<SceneObject::Watch>());
        }
        o->notifyTransform_ = (flags & kNotifies) != 0;
        // Clamped in case the parent has lost children since the fold; the node then goes last.
        const size_t at = std::min<size_t>(index, parent->children_.size());
        o->parent_ = parent;
        o->siblingHint_ = uint32_t(at);
        parent->children_.insert(parent->children_.begin() + long(at), std::move(node));
        o->SetSceneRecursive(parent->scene_);
        o->MarkDirty();
        o->UpdateActiveInHierarchy();
        for (auto& c : o->components_) {
            const uint8_t life = r.Get<uint8_t>();
            c->awakened_ = (life & kAwake) != 0;
            c->started_ = (life & kStarted) != 0;
            c->enabled_ = (life & kEnabled) != 0;
            // RestoreFolded must consume exactly what SaveFolded wrote, or every later component
            // and node would be read from the wrong offset.
            c->RestoreFolded(r);
        }
        // Watchers last: the node's making is not a move they need to hear of.
        std::erase_if(watches, [](const SceneObject::Watch& x) { return !x.owner.GetObject(); });
        if (!watches.empty())
            o->watches_ = std::make_unique<std::vector<SceneObject::Watch>>(std::move(watches));
    }
    // Emptied so the same object can take another fold, since FoldChildren refuses one that still
    // holds children.
    folded.bytes_.clear();
    folded.bytes_.shrink_to_fit();
    folded.count_ = 0;
}

}  // namespace eng
