/*
 * Turns load and unload requests into queued entries and applies them when ApplyPending runs. A
 * load resolves its name against the build list, lets the builder fill a detached scene, and only
 * then touches the loaded scenes in the world, wakes the new roots and raises sceneLoaded.
 * Refusals end in Refuse, which logs, completes the operation and raises sceneLoadFailed.
 * LoadSceneNow takes the same path at once, holding back the requests that were already queued.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return int(i);
    return -1;
}

// Tries the build-list name first, then the content path. A scene outside the list still resolves,
// with index -1: "demo/audio" becomes path "scenes/demo/audio" and name "audio". The result is
// true even for an empty string, which leaves an empty name for DoLoad to refuse.
bool SceneManager::Resolve(const std::string& nameOrPath, std::string& name, std::string& path,
                           int& index) const {
    index = BuildIndexOf(nameOrPath);
    if (index >= 0) {
        name = build_[index].name;
        path = build_[index].path;
        return true;
    }
    path = nameOrPath.rfind("scenes/", 0) == 0 ? nameOrPath : "scenes/" + nameOrPath;
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].path == path) {
            index = int(i);
            name = build_[i].name;
            return true;
        }
    auto slash = nameOrPath.find_last_of('/');
    name = slash == std::string::npos ? nameOrPath : nameOrPath.substr(slash + 1);
    return true;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    LoadSceneAsync(buildIndex, mode);
}
void SceneManager::LoadScene(const std::string& n, LoadSceneMode mode) {
    LoadSceneAsync(n, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // A bad index never reaches the queue: the operation comes back already done with a null
    // scene, and sceneLoadFailed fires inside this call rather than at the end of the frame.
    if (buildIndex < 0 || buildIndex >= int(build_.size())) {
        const std::string e = "Scene with build index " + std::to_string(buildIndex) +
                              " couldn't be loaded because it is not in the build list";
        Log::Error(e);
        op->isDone = true;
        SceneLoadFailure f;
        f.name = "build index " + std::to_string(buildIndex);
        f.mode = mode;
        f.errors.push_back(e);
        sceneLoadFailed.Invoke(f);
        return op;
    }
    Pending p;
    p.name = build_[buildIndex].name;
    p.path = build_[buildIndex].path;
    p.buildIndex = buildIndex;
    p.mode = mode;
    p.op = op;
    pending_.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& n, LoadSceneMode mode) {
    Pending p;
    Resolve(n, p.name, p.path, p.buildIndex);
    p.mode = mode;
    p.op = std::make_shared<AsyncOperation>();
    auto op = p.op;
    pending_.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    Pending p;
    p.unload = true;
    // The pointer is only compared with the loaded scenes when the request is applied, so a scene
    // that has gone by then is skipped and the operation still completes.
    p.target = scene;
    p.op = std::make_shared<AsyncOperation>();
    auto op = p.op;
    pending_.push_back(std::move(p));
    return op;
}

void SceneManager::LoadCompanionScene(const std::string& n, const Scene& owner) {
    Pending p;
    Resolve(n, p.name, p.path, p.buildIndex);
    p.mode = LoadSceneMode::Additive;
    p.companion = true;
    // The chain is copied now, so the request does not depend on the owner still being loaded when
    // it is applied. If A pulled in B and B asks for C, the chain is A, B.
    p.companionOf = owner.companionOf;
    p.companionOf.push_back(owner.path);
    pending_.push_back(std::move(p));
}

// Needs a non-empty chain, which LoadCompanionScene ensures by adding the owner. Cycles are looked
// for before loaded scenes, since a scene in the chain is often loaded too and would otherwise be
// reported as merely loaded already. With a limit of 8, a chain of 8 scenes passes and one of 9 is
// refused.
std::string SceneManager::CompanionProblem(const Pending& p) const {
    auto chain = [&](const std::string& last) {
        std::string c;
        for (auto& s : p.companionOf) c += s + " -> ";
        return c + last;
    };
    const std::string& owner = p.companionOf.back();
    const std::string who =
        "Scene '" + p.name + "' (" + p.path + ") is refused as a companion of " + owner + ": ";
    for (auto& s : p.companionOf)
        if (s == p.path) return who + "companion scenes form a cycle: " + chain(p.path);
    for (auto& s : world_.loaded_)
        if (s->path == p.path) return who + "it is loaded already (" + chain(p.path) + ")";
    if (p.companionOf.size() > kMaxCompanionDepth)
        return who + "companion scenes nest deeper than " + std::to_string(kMaxCompanionDepth) + " (" +
               chain(p.path) + ")";
    return {};
}

// The summary goes last in the list, after the reasons. The operation is done before the event is
// raised, so a handler sees it finished, with its scene still null. The null result lets DoLoad
// return the refusal directly.
Scene* SceneManager::Refuse(const Pending& p, std::vector<std::string> errors) {
    const std::string refused = "Scene '" + p.name + "' (" + p.path + ") could not be loaded";
    Log::Error(refused);
    errors.push_back(refused);
    if (p.op) p.op->isDone = true;
    sceneLoadFailed.Invoke(SceneLoadFailure{p.name, p.path, p.mode, std::move(errors)});
    return nullptr;
}

Scene* SceneManager::DoLoad(const Pending& p) {
    if (p.path == "scenes/" || p.name.empty()) {
        const std::string e = "A scene load was asked for without a scene name";
        Log::Error(e);
        return Refuse(p, {e});
    }
    if (p.companion) {
        if (std::string e = CompanionProblem(p); !e.empty()) {
            Log::Error(e);
            return Refuse(p, {e});
        }
    }
    auto s = std::make_unique<Scene>();
    s->name = p.name;
    s->path = p.path;
    s->buildIndex = p.buildIndex;
    s->handle = nextHandle_++;
    if (p.companion) s->companionOf = p.companionOf;
    // This pointer stays valid after the unique_ptr moves into the world's list, because the Scene
    // itself does not move.
    Scene* raw = s.get();
    // The builder fills a detached scene so that a refused file leaves nothing behind.
    bool ok = false;
    std::vector<std::string> errors;
    {
        // The capture ends with this block, before Refuse logs its own summary and appends it by
        // hand.
        LogCapture capture;
        ok = builder_ ? builder_(*raw) : false;
        if (!builder_) Log::Error("No scene builder is set; cannot load " + p.path);
        if (!ok) errors = capture.Texts(LogLevel::Error);
    }
    if (!ok) return Refuse(p, std::move(errors));
    // Only a scene that loaded replaces the others: a refused file leaves the running game as it was.
    if (p.mode == LoadSceneMode::Single) {
        while (!world_.loaded_.empty()) world_.UnloadSceneNow(world_.loaded_.back().get());
        active_ = nullptr;
    }
    raw->loaded_ = true;
    world_.loaded_.push_back(std::move(s));
    // An additive load becomes the active scene only when there is none.
    if (!active_ || p.mode == LoadSceneMode::Single) active_ = raw;
    // Objects first exist, then wake, all of them, in order.
    for (auto& r : raw->roots_) {
        // The scene pointer comes first because MarkDirty reports moves only for nodes that belong
        // to a scene. Every root passes through this loop before the first is activated, so waking
        // code finds the whole scene in place.
        r->SetSceneRecursive(raw);
        r->MarkDirty();
        r->UpdateActiveInHierarchy();
    }
    // Waking code may add or reparent roots, which would upset a loop over roots_ itself, so a
    // copy of the list is walked.
    std::vector<SceneObject*> roots = raw->GetRootObjects();
    for (SceneObject* r : roots)
        if (r->activeInHierarchy()) world_.Activate(r);
    if (p.op) {
        p.op->isDone = true;
        p.op->progress = 1;
        p.op->scene = raw;
    }
    sceneLoaded.Invoke(raw, p.mode);
    return raw;
}

void SceneManager::ApplyPending() {
    // Requests made while a batch is applied land in the emptied queue and are taken in the next
    // round. The limit of 16 stops scenes that keep asking for loads from holding the frame for
    // ever; what is left waits for the next call.
    for (int guard = 0; guard < 16 && !pending_.empty(); ++guard) {
        auto list = std::move(pending_);
        pending_.clear();
        // A single load makes every earlier request of this frame moot.
        size_t first = 0;
        // The last single load wins. For additive A, single B, additive C, first is 1: A is
        // dropped, its operation done without a scene, then B and C load. The unload test matters
        // because an unload entry keeps the default mode, Single.
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].unload && list[i].mode == LoadSceneMode::Single) first = i;
        for (size_t i = 0; i < first; ++i)
            if (list[i].op) list[i].op->isDone = true;
        for (size_t i = first; i < list.size(); ++i) {
            auto& p = list[i];
            if (p.unload) {
                bool found = false;
                for (auto& s : world_.loaded_) found |= s.get() == p.target;
                if (found) world_.UnloadSceneNow(p.target);
                if (p.op) p.op->isDone = true;
            } else {
                DoLoad(p);
            }
        }
    }
}

Scene* SceneManager::LoadSceneNow(const std::string& n, LoadSceneMode mode) {
    Pending p;
    Resolve(n, p.name, p.path, p.buildIndex);
    p.mode = mode;
    return LoadWithRequests(p);
}

Scene* SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= int(build_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    Pending p;
    p.name = build_[buildIndex].name;
    p.path = build_[buildIndex].path;
    p.buildIndex = buildIndex;
    p.mode = mode;
    return LoadWithRequests(p);
}

Scene* SceneManager::LoadWithRequests(const Pending& p) {
    // The loads the scene asks for while it wakes (a level's companion scenes) happen before this returns, as
    // at the end of a frame: the first Starts then find everything the level is made of. Requests made before
    // the call keep waiting for the frame's end.
    std::vector<Pending> earlier = std::move(pending_);
    pending_.clear();
    Scene* s = DoLoad(p);
    // After a refusal nothing is applied here, so requests raised by failure handlers join the
    // queue behind the earlier ones.
    if (s) ApplyPending();
    // Whatever outlasted ApplyPending's rounds goes behind the earlier requests, keeping the order
    // in which they were made.
    earlier.insert(earlier.end(), std::make_move_iterator(pending_.begin()),
                   std::make_move_iterator(pending_.end()));
    pending_ = std::move(earlier);
    // A scene that replaced itself while waking has gone: its successor is the answer.
    for (auto& l : world_.loaded_)
        if (l.get() == s) return s;
    // By now s may point to a destroyed scene, so it is tested for null but not dereferenced.
    return s ? active_ : nullptr;
}

int SceneManager::sceneCount() const {
    return int(world_.loaded_.size());
}
Scene* SceneManager::GetSceneAt(int i) const {
    return i >= 0 && i < int(world_.loaded_.size()) ? world_.loaded_[i].get() : nullptr;
}
// Names can repeat among additive loads; the first match in the loaded list is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : world_.loaded_)
        if (s->name == name) return s.get();
    return nullptr;
}

}  // namespace eng
