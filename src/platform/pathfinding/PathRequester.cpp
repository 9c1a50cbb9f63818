/*
 * Computes a path at the moment of the request but hands it to the callback in an Update of a
 * later frame. Until then the result waits in a queue, stamped with its frame; it is dropped
 * without a call if the finder or the given owner is gone by then, or if this component is
 * disabled.
 */
#include "platform/pathfinding/PathRequester.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/pathfinding/PathFinder.h"

namespace eng {

void PathRequester::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("pathFinder", pathFinder);
}

PathFinder* PathRequester::Finder() {
    if (PathFinder* f = pathFinder.Get()) return f;
    if (!found_ && World::Current()) found_ = World::Current()->FindObjectOfType<PathFinder>();
    return found_.Get();
}

void PathRequester::RequestPath(Vec3 start, Vec3 end, Callback onComplete, const Object* owner) {
    Pending p;
    PathFinder* finder = Finder();
    if (finder) {
        p.finder = finder;
        p.hasFinder = true;
        p.result = finder->FindPath(start.xy(), end.xy());
    } else {
        p.result.hasError = true;
        if (!warned_) Log::Warning("PathRequester: no PathFinder in the loaded scenes", this);
        warned_ = true;
    }
    // Tells a request made without an owner from one whose owner has since gone, as both can leave
    // a null reference.
    p.hasOwner = owner != nullptr;
    p.owner.SetObject(const_cast<Object*>(owner));
    p.onComplete = std::move(onComplete);
    p.frame = Time().frameCount;
    pending_.push_back(std::move(p));
}

void PathRequester::Update() {
    auto& pending = pending_;
    if (pending.empty()) return;
    // Take the due results out first: a callback may well request again.
    std::vector<Pending> due;
    std::vector<Pending> later;
    // A request made in frame 10 stays queued through an Update in frame 10 and is due from frame
    // 11.
    for (auto& p : pending) (p.frame < Time().frameCount ? due : later).push_back(std::move(p));
    pending = std::move(later);
    // Destroyed counts from the Destroy call on, not from the end of the frame that carries it out.
    auto gone = [](const RefBase& r) {
        const Object* o = r.GetObject();
        return o == nullptr || o->IsDestroyPending();
    };
    for (auto& p : due) {
        // Checked before each callback, since the one before may have disabled or destroyed this
        // component, and OnDisable does not clear results already moved to due.
        if (!isActiveAndEnabled() || IsDestroyPending()) break;
        if ((p.hasFinder && gone(p.finder)) || (p.hasOwner && gone(p.owner)) || !p.onComplete) continue;
        p.onComplete(p.result);
    }
}

void PathRequester::OnDisable() {
    pending_.clear();
}

}  // namespace eng
