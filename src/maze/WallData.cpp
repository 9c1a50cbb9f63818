/*
 * Runs the repeating dead-end check of one wall and suspends it while nothing relevant changes.
 * CheckForDeadEnd compares the current line with lastLook_, casts only if they differ, then calls
 * Sleep; Wake cancels the line watch and resumes the check. A nonzero watch_ means that a line
 * watch is held. Folding saves the look and the schedule, and restoring sets the watches up again.
 */
#include "maze/WallData.h"

#include <string>

#include "maze/TileGeometry.h"
#include "maze/TilePrefab.h"
#include "platform/core/Fold.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace game {

namespace {
const std::string kCheck = "CheckForDeadEnd";
}

void WallData::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("wallParentTile", wallParentTile);
    v("isBreakable", isBreakable);
    v("checkForDeadEnd", checkForDeadEnd);
}

void WallData::Awake() {
    wallParentTile = OwningTile(gameObject());
}

void WallData::Start() {
    InvokeRepeating(
        kCheck, [this] { CheckForDeadEnd(); }, 1, 1);
}

void WallData::OnDestroy() {
    eng::Physics2D::CancelAreaWatch(watch_);
}

bool WallData::Watch(eng::SceneObject* tile, eng::SceneObject* reference) {
    if (!watch_) {
        eng::Ref<WallData> self(this);
        // The callback holds a Ref and tests it, so a call after the wall is gone does nothing.
        watch_ = eng::Physics2D::WatchArea(lastLook_.from, lastLook_.to, [self] {
            if (self) self->Wake();
        });
        if (!watch_) return false;
    }
    tile->AddTransformWatcher(this, this);
    reference->AddTransformWatcher(this, this);
    return true;
}

void WallData::Sleep(eng::SceneObject* tile, eng::SceneObject* reference) {
    // If the line cannot be watched, the check is left running every second, since nothing would
    // wake it.
    if (Watch(tile, reference)) SuspendInvoke(kCheck);
}

// These two flags are not written by SaveFolded, so they must equal the source's or they would be
// lost.
bool WallData::Foldable(const eng::Behaviour& source) const {
    const auto* s = dynamic_cast<const WallData*>(&source);
    return s && isBreakable == s->isBreakable && checkForDeadEnd == s->checkForDeadEnd;
}

void WallData::SaveFolded(eng::FoldWriter& w) const {
    w.Put(lastLook_);
    w.Put(bool(watch_ != 0));
    SaveInvoke(kCheck, w);
}

void WallData::RestoreFolded(eng::FoldReader& r) {
    wallParentTile = OwningTile(gameObject());
    lastLook_ = r.Get<Look>();
    const bool asleep = r.Get<bool>();
    RestoreInvoke(
        kCheck, [this] { CheckForDeadEnd(); }, r);
    if (!asleep || !wallParentTile || !wallParentTile->referenceTile) return;
    // Its watch would have woken it had a collider come onto the line while it was folded.
    if (!Watch(wallParentTile->gameObject(), wallParentTile->referenceTile.Get()) ||
        eng::Physics2D::AdditionsStamp(lastLook_.from, lastLook_.to) != lastLook_.stamp)
        Wake();
}

void WallData::Wake() {
    eng::Physics2D::CancelAreaWatch(watch_);
    watch_ = 0;
    ResumeInvoke(kCheck);
}

void WallData::CheckForDeadEnd() {
    // Walls of the first tile and of group area tiles have no reference tile and never act.
    if (!checkForDeadEnd || !wallParentTile || !wallParentTile->referenceTile) return;
    auto* r = wallParentTile->referenceTile->GetComponent<TilePrefab>();
    if (!r) return;
    Look look;
    look.from = wallParentTile->gameObject()->position().xy();
    look.to = r->gameObject()->position().xy();
    look.mask = eng::LayerMask::Only(gameObject()->layer);
    look.triggers = eng::Physics2D::queriesHitTriggers;
    // Taken before the cast and kept in the look, so a later addition to the line gives a
    // different stamp and forces a new cast.
    look.stamp = eng::Physics2D::AdditionsStamp(look.from, look.to);
    // Makes the first look differ from the default lastLook_, so the first check always casts.
    look.done = true;
    if (!(look == lastLook_)) {
        lastLook_ = look;
        for (auto& hit : eng::Physics2D::LinecastAll(look.from, look.to, look.mask)) {
            if (!hit.collider) continue;
            auto* wall = hit.collider->gameObject()->GetComponent<WallData>();
            if (wall && wall->isBreakable) eng::Destroy(wall->gameObject());
        }
    }
    // Reached also when the cast was skipped; lastLook_ equals the current look by now, so Watch
    // covers the right line.
    Sleep(wallParentTile->gameObject(), r->gameObject());
}

}  // namespace game
