#pragma once
// One per agent that asks for paths. A request is searched at once on its PathFinder's grid as it stands (so
// a Rescan() just before it counts), and the result reaches `onComplete` in a later frame, from this
// behaviour's Update, on the game thread; never inside RequestPath. Results come in request order.
// A result is dropped, without a call, when its PathFinder, this requester or the given owner has been
// destroyed (Destroy called) before delivery, or when this requester is disabled. Content type
// "PathRequester"; field "pathFinder" (empty: the first PathFinder found by type).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/pathfinding/PathFinder.h"
#include "platform/pathfinding/PathResult.h"

namespace eng {

class PathRequester : public Behaviour {
public:
    using Callback = std::function<void(const PathResult&)>;

    Ref<PathFinder> pathFinder;

    void Fields(FieldVisitor& v) override;

    // World points; z is ignored. Without any PathFinder the result has hasError set.
    void RequestPath(Vec3 start, Vec3 end, Callback onComplete, const Object* owner = nullptr);
    // Requests whose results have not been handed over yet.
    size_t PendingCount() const { return pending_.size(); }
    // The PathFinder that requests go to now (the field, else the first found by type), or null.
    PathFinder* Finder();

    void Update() override;
    void OnDisable() override;

private:
    struct Pending {
        Ref<PathFinder> finder;
        RefBase owner;
        bool hasFinder = false;
        bool hasOwner = false;
        Callback onComplete;
        PathResult result;
        int64_t frame = 0;
    };
    std::vector<Pending> pending_;
    Ref<PathFinder> found_;
    bool warned_ = false;
};

}  // namespace eng
