/*
 * Steers a monster between two states, walking a circuit and chasing the player, on top of
 * MonsterMovement. A MonsterIsClose event calls FocusOnPlayer, which starts the chase; Update
 * counts down the time out of reach and falls back to roaming. The overrides CurrentStats and
 * TargetPoint feed the state and the open computer menu into the base class. Targets are set
 * through ChangeTarget, and targetPointIndex remembers the place in the circuit.
 */
#include "levels/theend/PaperMaskMovement.h"

#include <limits>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

using eng::Vec2;

void PaperMaskMovement::Fields(eng::FieldVisitor& v) {
    MonsterMovement::Fields(v);
    v("mcgfx", mcgfx);
    v.Enum("lastMonsterState", lastMonsterState, {"Roaming", "Chasing"});
    v.Enum("currentMonsterState", currentMonsterState, {"Roaming", "Chasing"});
    v("roamingPoints", roamingPoints);
    v("targetPointIndex", targetPointIndex);
    v("targetPoint", targetPoint);
    v("startDelayUntilRoam", startDelayUntilRoam);
    v("currentDelayUntilRoam", currentDelayUntilRoam);
    v("lastMonsterPos", lastMonsterPos);
    v("computerUI", computerUI);
    v("playerInComputerUIStats", playerInComputerUIStats);
}

std::string PaperMaskMovement::Validate() const {
    std::string base = MonsterMovement::Validate();
    if (!base.empty()) return base;
    // A template has no points yet; the level that places it gives them (checked at start).
    if (!roamingPoints.empty() && (targetPointIndex < 0 || targetPointIndex >= int(roamingPoints.size())))
        return "targetPointIndex: must be an index of roamingPoints (0 to " +
               std::to_string(roamingPoints.size() - 1) + ")";
    if (startDelayUntilRoam < 0) return "startDelayUntilRoam: must not be negative";
    return {};
}

// Without a computerUI the menu counts as closed.
bool PaperMaskMovement::playerInComputerUI() const {
    const eng::SceneObject* ui = computerUI.Get();
    return ui && ui->activeInHierarchy();
}

const MonsterStats* PaperMaskMovement::CurrentStats() const {
    // The special stats need all of these at once: stats set, menu open, the player as target and
    // the monster close. Otherwise the base class chooses. The Player() test keeps a missing
    // player from matching an empty target.
    const bool targetIsPlayer = Player() && CurrentTarget() == Player();
    if (playerInComputerUIStats && playerInComputerUI() && targetIsPlayer && IsCloseNow())
        return playerInComputerUIStats;
    return MonsterMovement::CurrentStats();
}

void PaperMaskMovement::Awake() {
    MonsterMovement::Awake();
    mcgfx = eng::FindObjectOfType<MonsterChaseGFX>();
}

void PaperMaskMovement::OnEnable() {
    // Looks again in case Awake found no chase effects; without them no event starts a chase.
    if (!mcgfx) mcgfx = eng::FindObjectOfType<MonsterChaseGFX>();
    if (MonsterChaseGFX* g = mcgfx.Get())
        g->MonsterIsClose.Subscribe([this](eng::SceneObject* m) { FocusOnPlayer(m); }, this);
}

void PaperMaskMovement::OnDisable() {
    if (MonsterChaseGFX* g = mcgfx.Get()) g->MonsterIsClose.UnsubscribeOwner(this);
}

void PaperMaskMovement::Start() {
    // The base start runs first so that the roaming target set below is the one that stays.
    MonsterMovement::Start();
    lastMonsterState = currentMonsterState = MonsterState::Roaming;
    currentDelayUntilRoam = startDelayUntilRoam;
    if (targetPointIndex < 0 || targetPointIndex >= int(roamingPoints.size())) {
        eng::Log::Error("PaperMaskMovement: roamingPoints has no point " + std::to_string(targetPointIndex) +
                            " (it holds " + std::to_string(roamingPoints.size()) +
                            "); it hunts the player instead",
                        this);
        return;
    }
    targetPoint = roamingPoints[size_t(targetPointIndex)];
    ChangeTarget(targetPoint.Get());
}

void PaperMaskMovement::FocusOnPlayer(eng::SceneObject*) {
    // The countdown is left alone here; Update refills it while the monster is close.
    ChangeTarget(Player());
    currentMonsterState = MonsterState::Chasing;
}

void PaperMaskMovement::FocusOnClosestRoamingPoint() {
    const Vec2 here = gameObject()->position().xy();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < roamingPoints.size(); ++i) {
        const eng::SceneObject* p = roamingPoints[i].Get();
        if (!p) continue;
        const float d = Vec2::Distance(here, p->position().xy());
        // The strict comparison keeps the earlier of two equally near points. Empty references are
        // skipped, and if no point is left, target and index stay as they were.
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    if (best < 0) return;
    targetPointIndex = best;
    ChangeTarget(roamingPoints[size_t(best)].Get());
}

int PaperMaskMovement::IncrementTargetPoint() const {
    // With four points, index 2 gives 3 and index 3 gives 0.
    const int i = targetPointIndex + 1;
    return i >= int(roamingPoints.size()) ? 0 : i;
}

void PaperMaskMovement::Update() {
    if (playerInComputerUI()) ChangeTarget(Player());

    // Giving up happens at the end of an Update, so the nearest point is picked in the following
    // one. A switch to Chasing needs no work here because FocusOnPlayer has already changed the
    // target.
    if (lastMonsterState != currentMonsterState) {
        if (currentMonsterState == MonsterState::Roaming) FocusOnClosestRoamingPoint();
        lastMonsterState = currentMonsterState;
    }

    // The emptiness test protects the indexing below, since IncrementTargetPoint returns 0 for an
    // empty list too.
    if (currentMonsterState == MonsterState::Roaming && HasReachedCurrentTarget() && !roamingPoints.empty()) {
        targetPointIndex = IncrementTargetPoint();
        ChangeTarget(roamingPoints[size_t(targetPointIndex)].Get());
    }

    // Being close refills the whole delay. With a delay of 5 and frames of 0.5 seconds, ten frames
    // out of reach bring it to 0 and the eleventh switches to Roaming.
    if (currentMonsterState == MonsterState::Chasing) {
        if (IsCloseNow())
            currentDelayUntilRoam = startDelayUntilRoam;
        else if (currentDelayUntilRoam > 0)
            currentDelayUntilRoam -= eng::Time().deltaTime;
        else
            currentMonsterState = MonsterState::Roaming;
    }

    // Runs last so that the base class works with the target and state settled above.
    MonsterMovement::Update();
}

Vec2 PaperMaskMovement::TargetPoint() {
    if (currentMonsterState == MonsterState::Roaming) return MonsterMovement::TargetPoint();
    if (IsCloseNow()) {
        // Recorded on each call while close, so the last value is the spot to return to once the
        // player is out of reach. With no player, the monster's own position is returned and it
        // has nowhere to go.
        lastMonsterPos = gameObject()->position().xy();
        if (const eng::SceneObject* p = Player()) return p->position().xy();
    }
    return lastMonsterPos;
}

}  // namespace game
