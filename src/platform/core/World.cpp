/*
 * Runs the game's objects from creation to destruction and drives the frame. New trees, cloned or
 * bare, enter through AddToScene, which links them and then activates them; Awake and OnEnable run
 * there, while Start waits in a queue that Frame drains. Enabling puts a behaviour in the phase
 * lists that Frame walks, and disabling only blanks its slot until the lists are compacted at the
 * end of the frame. Destroy marks and queues, and ProcessDestroys does the freeing later. Since
 * callbacks can change almost anything, queues hold references that are checked again before use,
 * and flags are set before the callback they guard.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Schedulers.h"
#include "platform/core/Time.h"

namespace eng {
namespace {
World* g_world = nullptr;

// A list whose storage is kept from call to call of a frequent operation (thousands of objects are cloned and
// stream in and out): growing a fresh list each time makes large allocations, and each costs the allocator a
// sweep of its free chunks. Nested calls get their own.
template <class T>
class SpareVector {
public:
    // Takes the spare's storage and leaves the spare empty, so a nested user starts with an empty
    // vector instead of sharing this one.
    explicit SpareVector(std::vector<T>& spare) : spare_(spare) { list.swap(spare_); }
    ~SpareVector() {
        list.clear();
        // The larger storage is kept. If a nested user left room for 10 and this list has room for
        // 1000, the 1000 go back and the 10 are freed.
        if (spare_.capacity() < list.capacity()) spare_.swap(list);
    }
    SpareVector(const SpareVector&) = delete;
    SpareVector& operator=(const SpareVector&) = delete;
    std::vector<T> list;

private:
    std::vector<T>& spare_;
};

}  // namespace

World::World()
    : scenes_(*this),
      tasks_(std::make_unique<TaskScheduler>()),
      invokes_(std::make_unique<InvokeScheduler>()) {
    // Worlds nest like a stack: the destructor puts previous_ back, so they must be destroyed in
    // the reverse order of their making.
    previous_ = g_world;
    g_world = this;
}

World::~World() {
    while (!loaded_.empty()) UnloadSceneNow(loaded_.back().get());
    // Modules go after the scenes because UnloadSceneNow still calls them. This world also stays
    // current until the end, so OnDestroy code that asks for World::Current() gets this one.
    modules_.clear();
    moduleCache_.clear();
    g_world = previous_;
}

World* World::Current() {
    return g_world;
}

size_t World::RunningTaskCount() const {
    return tasks_->Count();
}

Scene* World::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->loaded_ = true;
    Scene* raw = s.get();
    loaded_.push_back(std::move(s));
    if (!scenes_.GetActiveScene()) scenes_.SetActiveScene(raw);
    return raw;
}

void World::UnloadSceneNow(Scene* s) {
    if (!s) return;
    s->unloading_ = true;
    for (auto& m : modules_) m->OnSceneUnloading(*s);
    // Roots go in reverse so that later objects, which may refer to earlier ones, go first.
    while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
    // Handles what OnDestroy callbacks queued while the scene still exists. The queue is shared,
    // so pending destroys from other scenes are carried out here too.
    ProcessDestroys();
    // Listeners receive a Scene that is already emptied but still allocated; it is freed by the
    // erase below, so they must not keep the pointer.
    scenes_.sceneUnloaded.Invoke(s);
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& p) { return p.get() == s; });
    if (scenes_.GetActiveScene() == s) scenes_.SetActiveScene(nullptr);
    if (it != loaded_.end()) loaded_.erase(it);
    if (!scenes_.GetActiveScene() && !loaded_.empty()) scenes_.SetActiveScene(loaded_.front().get());
}

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent, Scene* scene) {
    return AddToScene(std::make_unique<SceneObject>(name), parent, scene);
}

// A parent decides the scene, and the `scene` argument is then ignored. The tree is linked and
// given its scene and active state before Activate, so Awake finds it in place. Under an inactive
// parent nothing runs yet; the lifecycle comes when OnActiveChanged reports the activation.
SceneObject* World::AddToScene(std::unique_ptr<SceneObject> obj, SceneObject* parent, Scene* scene) {
    SceneObject* raw = obj.get();
    if (parent) {
        scene = parent->scene_;
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        if (!scene) scene = scenes_.GetActiveScene();
        if (!scene) scene = CreateScene("Untitled");
        scene->roots_.push_back(std::move(obj));
    }
    raw->SetSceneRecursive(scene);
    raw->MarkDirty();
    raw->UpdateActiveInHierarchy();
    if (raw->activeInHierarchy_) Activate(raw);
    return raw;
}

// Copies the node, then its behaviours, then recurses into the children. `map` gains a pair for
// each node and each behaviour, `made` only for behaviours; CloneTree needs both to fill in the
// fields afterwards.
std::unique_ptr<SceneObject> World::CloneNode(const SceneObject* src, CloneMap& map,
                                              std::vector<std::pair<const Behaviour*, Behaviour*>>& made) {
    auto o = std::make_unique<SceneObject>(src->name);
    o->source_ = src;
    o->tag = src->tag;
    o->layer = src->layer;
    o->SetActive(src->activeSelf());
    o->SetLocalPosition(src->localPosition());
    o->SetLocalEulerAngles(src->localEulerAngles());
    o->SetLocalScale(src->localScale());
    o->components_.reserve(src->components_.size());
    o->children_.reserve(src->children_.size());
    map.emplace_back(src, o.get());
    for (auto& c : src->components_) {
        const TypeInfo* t = c->Type();
        if (!t || !t->create) {
            Log::Error("Cannot clone a behaviour of type " + (t ? t->name : std::string("?")) + " on " +
                       src->name);
            // A behaviour that cannot be created is left out, and the rest of the object is still
            // cloned.
            continue;
        }
        // A new behaviour of the type: its runtime state is the constructor's; the fields come once the whole
        // copy exists, so that references to any part of it can be remapped.
        std::unique_ptr<Behaviour> fresh = t->create();
        fresh->enabled_ = c->enabled_;
        Behaviour* b = o->AttachComponent(std::move(fresh), t);
        map.emplace_back(c.get(), b);
        made.emplace_back(c.get(), b);
    }
    for (auto& child : src->children_) o->AdoptChild(CloneNode(child.get(), map, made));
    return o;
}

std::unique_ptr<SceneObject> World::CloneTree(const SceneObject* original) {
    // A large allocation for each tile would cost the allocator a sweep of its free chunks.
    static CloneMap spareMap;
    static std::vector<std::pair<const Behaviour*, Behaviour*>> spareMade;
    SpareVector<CloneMap::value_type> map(spareMap);
    SpareVector<std::pair<const Behaviour*, Behaviour*>> made(spareMade);
    auto root = CloneNode(original, map.list, made.list);
    // CloneNode adds pairs in walk order; sorting puts them in order of the template part's
    // address before CopyFields receives the map.
    std::sort(map.list.begin(), map.list.end());
    for (auto [from, to] : made.list) {
        CopyFields(*from, *to, &map.list);
        // Runs right after this behaviour's own fields are copied. Behaviours later in `made`
        // still have their constructor's values, so OnCloned must not rely on the fields of those.
        to->OnCloned(*from);
    }
    return root;
}

SceneObject* World::Instantiate(const SceneObject* original, Vec3 position, Vec3 euler, SceneObject* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to clone is null");
        return nullptr;
    }
    auto clone = CloneTree(original);
    clone->name = original->name + "(Clone)";
    // Place before the lifecycle runs so that Awake sees the final transform.
    SceneObject* raw = clone.get();
    raw->localPos_ = position;
    raw->localEuler_ = {math::WrapDegrees(euler.x), math::WrapDegrees(euler.y), math::WrapDegrees(euler.z)};
    if (parent) {
        raw->parent_ = parent;
        raw->MarkDirty();
        // Turns the wanted world placement into one relative to the parent. With an unrotated
        // parent at x = 10 and scale 2, a position of x = 14 becomes local x = 2, and a template
        // scale of 1 becomes 0.5, which keeps its world size.
        Affine local = parent->LocalToWorld().Inverse() * Affine::TRS(position, euler, raw->localScale_);
        raw->localPos_ = local.t;
        raw->localEuler_ = local.EulerAngles();
        raw->localScale_ = local.LossyScale();
        // Only AddToScene may link the clone, since it also hands ownership to the parent's child
        // list.
        raw->parent_ = nullptr;
    }
    return AddToScene(std::move(clone), parent, nullptr);
}

SceneObject* World::Instantiate(const SceneObject* original, SceneObject* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to clone is null");
        return nullptr;
    }
    auto clone = CloneTree(original);
    clone->name = original->name + "(Clone)";
    return AddToScene(std::move(clone), parent, nullptr);
}

// Only marks and queues; the object stays usable until ProcessDestroys runs.
void World::Destroy(Object* o, float delay) {
    if (!o) return;
    // Only the root of a template is refused; a node below it passes this test.
    if (auto* so = dynamic_cast<SceneObject*>(o); so && so->IsTemplate() && !so->parent_) {
        Log::Error("Destroying a template is not permitted: " + so->name);
        return;
    }
    if (delay > 0) {
        DelayedDestroy d;
        d.target.SetObject(o);
        // Counted in scaled time: at time 12 a delay of 1.5 falls due at 13.5, and it does not
        // advance while timeScale is 0. destroyPending_ stays false meanwhile, so an immediate
        // Destroy still works.
        d.at = Time().time + delay;
        delayedDestroys_.push_back(d);
        return;
    }
    // The whole subtree is marked below, so destroying a child after its parent, or the same
    // object twice, adds nothing to the queue.
    if (o->destroyPending_) return;
    o->destroyPending_ = true;
    // Queries pass over colliders whose destruction is pending: physics hears of those nodes as of moved
    // ones.
    auto told = [this](SceneObject* x) {
        // queuedMoved_ keeps an object from entering moved_ twice before TakeMovedObjects clears
        // the flag.
        if (x->notifyTransform_ && !x->queuedMoved_ && x->scene_) {
            x->queuedMoved_ = true;
            NotifyMoved(x);
        }
    };
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
        so->ForEachInTree([&](SceneObject* x) {
            x->destroyPending_ = true;
            for (auto& c : x->components_) c->destroyPending_ = true;
            told(x);
        });
    } else if (auto* b = dynamic_cast<Behaviour*>(o); b && b->gameObject()) {
        told(b->gameObject());
    }
    RefBase r;
    r.SetObject(o);
    destroyQueue_.push_back(r);
}

void World::ProcessDestroys() {
    // OnDestroy can queue further destroys, so each pass takes the current batch and the next pass
    // handles what was added. The limit of 1000 passes stops callbacks that keep queuing from
    // hanging the frame.
    for (int guard = 0; guard < 1000 && !destroyQueue_.empty(); ++guard) {
        std::vector<RefBase> q;
        q.swap(destroyQueue_);
        for (auto& r : q) {
            Object* o = r.GetObject();
            // The reference is empty when an earlier entry already freed this object, for example
            // along with its parent.
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o))
                DestroyNow(so);
            else if (auto* b = dynamic_cast<Behaviour*>(o))
                DestroyBehaviourNow(b);
        }
        // Hands the batch's storage back for reuse, unless new entries have arrived that the swap
        // would displace.
        q.clear();
        if (destroyQueue_.empty()) destroyQueue_.swap(q);
    }
}

// The order matters: OnDisable comes first, then tasks and delayed calls are stopped so that none
// outlives its owner, then OnDestroy, which is skipped for a behaviour that never had Awake.
void World::DestroyBehaviourNow(Behaviour* b) {
    if (b->enabledCalled_) DisableBehaviour(b);
    tasks_->StopOwner(b);
    invokes_->Cancel(b, nullptr);
    if (b->awakened_) b->OnDestroy();
    SceneObject* go = b->go_;
    auto& cs = go->components_;
    auto it = std::find_if(cs.begin(), cs.end(), [&](auto& p) { return p.get() == b; });
    if (it != cs.end()) {
        // Holding the behaviour here delays its destructor until the slot has been erased, so the
        // destructor sees a consistent component list.
        auto keep = std::move(*it);
        cs.erase(it);
    }
}

// Works in full passes over the tree: OnDisable for the enabled behaviours, then OnDestroy, then
// word to the watchers, and only then unlinking and freeing. An OnDestroy can therefore still
// reach other objects of the same tree.
void World::DestroyNow(SceneObject* o) {
    RefBase self;
    self.SetObject(o);
    SpareVector<SceneObject*> spare(treeSpare_);
    auto& tree = spare.list;
    o->ForEachInTree([&](SceneObject* x) {
        x->destroyPending_ = true;
        tree.push_back(x);
    });
    // Children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->enabledCalled_) DisableBehaviour(c.get());
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        for (size_t i = 0; i < (*it)->components_.size(); ++i) {
            Behaviour* c = (*it)->components_[i].get();
            tasks_->StopOwner(c);
            invokes_->Cancel(c, nullptr);
            if (c->awakened_ && !c->destroyedCalled_) {
                // Set before the call, so a nested DestroyNow on the same objects does not run
                // OnDestroy a second time.
                c->destroyedCalled_ = true;
                c->OnDestroy();
            }
        }
    // A callback may have led to this object being freed already; `o` and `tree` must not be
    // touched after that.
    if (!self.GetObject()) return;
    for (SceneObject* x : tree) x->TellWatchersDestroyed();
    if (!self.GetObject()) return;
    for (auto& m : moved_)
        if (m.GetObject() && static_cast<SceneObject*>(m.GetObject())->IsChildOf(o)) m.SetObject(nullptr);
    std::unique_ptr<SceneObject> owned;
    if (o->parent_) {
        owned = o->parent_->DetachChild(o);
    } else if (o->scene_) {
        auto& roots = o->scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == o; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    // Frees the tree only once the parent or scene no longer lists it.
    owned.reset();
}

// Goes parents first, and each behaviour gets Awake and OnEnable before the next one gets Awake.
// The list is made up front and holds references, because these callbacks can destroy or
// deactivate objects further along; such objects are skipped.
void World::Activate(SceneObject* root) {
    SpareVector<RefBase> spare(activateSpare_);
    auto& order = spare.list;
    root->ForEachInTree([&](SceneObject* x) {
        if (x->activeInHierarchy_) {
            RefBase r;
            r.SetObject(x);
            order.push_back(r);
        }
    });
    for (auto& r : order) {
        auto* o = static_cast<SceneObject*>(r.GetObject());
        if (!o || !o->activeInHierarchy_ || !o->scene_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Behaviour* b = o->components_[i].get();
            if (!o->activeInHierarchy_) break;
            invokes_->Wake(b);
            if (!b->awakened_) {
                b->awakened_ = true;
                b->Awake();
            }
            // Awake may have removed components, so the slot is compared with b before b is read
            // again. enabledCalled_ is tested because Awake may already have enabled it through
            // OnEnabledChanged.
            if (i < o->components_.size() && o->components_[i].get() == b && b->enabled_ &&
                !b->enabledCalled_ && o->activeInHierarchy_)
                EnableBehaviour(b);
        }
    }
}

void World::Deactivate(SceneObject* root) {
    SpareVector<SceneObject*> spare(treeSpare_);
    auto& tree = spare.list;
    root->ForEachInTree([&](SceneObject* x) { tree.push_back(x); });
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Behaviour* b = o->components_[i].get();
            // The active state is read again for each behaviour, since an OnDisable may have
            // switched the object back on. Tasks stop even for disabled behaviours, while delayed
            // calls are not cancelled here as they are on destruction.
            if (b->enabledCalled_ && !o->activeInHierarchy_) DisableBehaviour(b);
            if (!o->activeInHierarchy_) tasks_->StopOwner(b);
        }
    }
}

void World::EnableBehaviour(Behaviour* b) {
    b->enabledCalled_ = true;
    for (int p = 0; p < 3; ++p)
        if (b->phases_ & (1 << p)) {
            b->phaseIndex_[p] = int(phases_[p].items.size());
            phases_[p].items.push_back(b);
        }
    if (!b->started_) {
        Ref<Behaviour> r(b);
        pendingStart_.push_back(r);
    }
    b->OnEnable();
}

void World::DisableBehaviour(Behaviour* b) {
    b->enabledCalled_ = false;
    for (int p = 0; p < 3; ++p) {
        auto& list = phases_[p].items;
        int i = b->phaseIndex_[p];
        if (i >= 0 && size_t(i) < list.size() && list[size_t(i)] == b) {
            // The slot is blanked rather than erased because Frame may be walking this list;
            // erasing would shift later behaviours and make the walk skip one.
            list[size_t(i)] = nullptr;
            ++phases_[p].holes;
        }
        b->phaseIndex_[p] = -1;
    }
    b->OnDisable();
}

// Closes the holes and keeps the order: A, null, B becomes A, B, and B's index changes from 2 to
// 1. It must not run while a phase list is being walked.
void World::CompactPhases() {
    for (int p = 0; p < 3; ++p) {
        PhaseList& l = phases_[p];
        if (l.holes == 0) continue;
        size_t w = 0;
        for (Behaviour* b : l.items)
            if (b) {
                b->phaseIndex_[p] = int(w);
                l.items[w++] = b;
            }
        l.items.resize(w);
        l.holes = 0;
    }
}

void World::OnActiveChanged(SceneObject* o, bool nowActive) {
    if (nowActive)
        Activate(o);
    else
        Deactivate(o);
}

void World::OnComponentAttached(Behaviour* b) {
    SceneObject* o = b->go_;
    if (!o->activeInHierarchy_) return;
    // Set before the call so that an activation started from inside Awake does not run Awake
    // again. On an inactive object neither happens here, and Activate does both later.
    b->awakened_ = true;
    b->Awake();
    if (b->enabled_ && !b->enabledCalled_ && o->activeInHierarchy_ && !b->destroyPending_) EnableBehaviour(b);
}

void World::OnEnabledChanged(Behaviour* b) {
    SceneObject* o = b->go_;
    // Before Awake only the flag changes; Activate reads enabled_ once Awake has run.
    if (!o->activeInHierarchy_ || !b->awakened_) return;
    if (b->enabled_ && !b->enabledCalled_)
        EnableBehaviour(b);
    else if (!b->enabled_ && b->enabledCalled_)
        DisableBehaviour(b);
}

void World::RunPendingStarts() {
    for (int guard = 0; guard < 100 && !pendingStart_.empty(); ++guard) {
        std::vector<Ref<Behaviour>> list;
        list.swap(pendingStart_);
        for (auto& r : list) {
            Behaviour* b = r.Get();
            // An entry is dropped if its behaviour was disabled in the meantime; enabling it again
            // queues a new one. Toggling before the first start can leave two entries, and
            // started_ makes the second do nothing.
            if (!b || b->started_ || !b->enabledCalled_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
        // The list's storage serves the next batch (a level's first frame starts thousands).
        list.clear();
        if (pendingStart_.empty()) pendingStart_.swap(list);
    }
}

std::vector<size_t> World::FindOrderKey(const Behaviour* b) const {
    // A null behaviour ends up with a null scene, which matches no loaded scene, so the key is
    // empty.
    const SceneObject* go = b ? b->gameObject() : nullptr;
    const Scene* scene = go ? go->GetScene() : nullptr;
    auto at = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == scene; });
    if (at == loaded_.end()) return {};
    std::vector<size_t> key;
    for (const SceneObject* o = go; o; o = o->Parent()) key.push_back(size_t(o->SiblingIndex()));
    key.push_back(size_t(at - loaded_.begin()));
    std::reverse(key.begin(), key.end());
    const auto& cs = go->Components();
    key.push_back(
        size_t(std::find_if(cs.begin(), cs.end(), [&](auto& c) { return c.get() == b; }) - cs.begin()));
    return key;
}

void World::NotifyMoved(SceneObject* o) {
    RefBase r;
    r.SetObject(o);
    moved_.push_back(r);
}

std::vector<SceneObject*> World::TakeMovedObjects() {
    std::vector<SceneObject*> r;
    r.reserve(moved_.size());
    for (auto& m : moved_)
        if (auto* o = static_cast<SceneObject*>(m.GetObject())) {
            // From here on the object can be queued again; references to freed objects are
            // dropped.
            o->queuedMoved_ = false;
            r.push_back(o);
        }
    moved_.clear();
    return r;
}

void World::Frame(float dt) {
    ++frame_;
    Clock& clock = Time();
    ++clock.frameCount;
    // A negative dt counts as 0, and a long one is cut to maximumDeltaTime. With timeScale 0.5, a
    // dt of 0.02 within the limit gives a deltaTime of 0.01.
    float udt = std::min(std::max(dt, 0.0f), clock.maximumDeltaTime);
    clock.unscaledDeltaTime = udt;
    clock.deltaTime = udt * clock.timeScale;
    clock.unscaledTime += udt;
    clock.time += clock.deltaTime;

    for (auto& m : modules_) m->BeginFrame();
    RunPendingStarts();

    // Fixed steps by accumulator; none while time is paused.
    fixedAccumulator_ += clock.deltaTime;
    const float fdt = clock.fixedDeltaTime;
    int steps = 0;
    float frameDelta = clock.deltaTime;
    // With a step of 0.02, a deltaTime of 0.05 runs two steps and carries 0.01 into the next
    // frame. The small tolerance keeps rounding from putting off a step that is due.
    while (fdt > 0 && fixedAccumulator_ + 1e-7 >= fdt && steps < 16) {
        fixedAccumulator_ -= fdt;
        ++steps;
        clock.fixedTime += fdt;
        clock.inFixedStep = true;
        // Code that reads deltaTime during a step gets the step's length; the frame's value is put
        // back before Update.
        clock.deltaTime = fdt;
        auto& fixed = phases_[0].items;
        // Walked by index with the size read each time, since callbacks can append to the list and
        // move its storage. Blanked slots and behaviours that have not started are passed over.
        for (size_t i = 0; i < fixed.size(); ++i)
            if (Behaviour* b = fixed[i]; b && b->started_) b->FixedUpdate();
        for (auto& m : modules_) m->FixedStep(fdt);
        clock.inFixedStep = false;
        clock.deltaTime = frameDelta;
    }
    if (steps == 16) fixedAccumulator_ = 0;  // fell behind: drop the backlog rather than spiral

    // Behaviours enabled during the fixed steps get Start here, ahead of their first Update.
    RunPendingStarts();
    auto& update = phases_[1].items;
    for (size_t i = 0; i < update.size(); ++i)
        if (Behaviour* b = update[i]; b && b->started_) b->Update();
    tasks_->ResumeDue();
    invokes_->RunDue();
    auto& late = phases_[2].items;
    for (size_t i = 0; i < late.size(); ++i)
        if (Behaviour* b = late[i]; b && b->started_) b->LateUpdate();

    for (auto& m : modules_) m->Render();

    // End of frame.
    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
        if (Time().time + 1e-9 >= delayedDestroys_[i].at) {
            if (Object* o = delayedDestroys_[i].target.GetObject()) Destroy(o);
            // Emptying the target marks the entry for the erase below, which also removes entries
            // whose object was freed before its time came.
            delayedDestroys_[i].target.SetObject(nullptr);
        }
    }
    std::erase_if(delayedDestroys_, [](auto& d) { return !d.target.GetObject(); });
    ProcessDestroys();
    scenes_.ApplyPending();
    // The second round takes destroys queued while pending scene changes were applied, so they do
    // not wait for the next frame.
    ProcessDestroys();
    CompactPhases();
    for (auto& m : modules_) m->EndFrame();
}

}  // namespace eng
