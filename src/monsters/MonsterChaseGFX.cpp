/*
 * Checks each frame which active monsters are near the player and, if asked, in plain view, and
 * hands those to ActivateMonsterChaseGFX. That method sorts out excluded monsters, raises the
 * event for the others and, unless a sequence is still cooling down, starts the sounds, post
 * effect and shake. chaseSequenceActivated is the gate: set when the effects start and cleared by
 * the delayed RestartChaseSequence call.
 */
#include "monsters/MonsterChaseGFX.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "monsters/FindActiveObject.h"
#include "monsters/MonsterInfo.h"
#include "monsters/MonsterMovement.h"
#include "monsters/MonsterRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "player/CameraShake.h"
#include "player/PlayerMovement.h"

namespace game {

void MonsterChaseGFX::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("player", player);
    v("doChaseGFX", doChaseGFX);
    v("closeThreshold", closeThreshold, eng::NonNegative());
    v("checkObstructingObjects", checkObstructingObjects);
    v("obstructingObstaclesMask", obstructingObstaclesMask);
    v("screenShakeIntensity", screenShakeIntensity, eng::NonNegative());
    v("screenShakeTime", screenShakeTime, eng::NonNegative());
    v("excludedMonsterNames", excludedMonsterNames);
    v("monsterChasePostProcessing", monsterChasePostProcessing);
    v("chaseSequenceActivated", chaseSequenceActivated);
    v("postProcessingWeightCurve", postProcessingWeightCurve);
    v("timeUntilRestartSequence", timeUntilRestartSequence, eng::NonNegative());
}

void MonsterChaseGFX::Awake() {
    auto* pm = eng::FindObjectOfType<PlayerMovement>();
    player = pm ? pm->gameObject() : nullptr;
}

void MonsterChaseGFX::Start() {
    eng::SceneObject* o = FindActiveObject("Monster Chase Post Processing");
    monsterChasePostProcessing = o ? o->GetComponent<eng::PostProcessVolume>() : nullptr;
    if (!monsterChasePostProcessing)
        eng::Log::Warning(
            "MonsterChaseGFX: no PostProcessVolume on an object named \"Monster Chase Post Processing\"",
            this);
}

void MonsterChaseGFX::Update() {
    if (!doChaseGFX || !player) return;
    const eng::Vec2 p = player->position().xy();
    for (MonsterMovement* mm : ActiveMonsters()) {
        const eng::Vec2 m = mm->gameObject()->position().xy();
        if (eng::Vec2::Distance(p, m) > closeThreshold) continue;
        MonsterInfo* info = mm->GetComponent<MonsterInfo>();
        if (checkObstructingObjects) {
            // Listeners run while the setting is off; they must not rely on it.
            const bool saved = eng::Physics2D::queriesHitTriggers;
            // The switch is shared by all physics queries; turning it off keeps trigger areas from
            // counting as obstacles, and the saved value goes back after the call.
            eng::Physics2D::queriesHitTriggers = false;
            if (!eng::Physics2D::Linecast(p, m, obstructingObstaclesMask)) ActivateMonsterChaseGFX(info);
            eng::Physics2D::queriesHitTriggers = saved;
        } else {
            ActivateMonsterChaseGFX(info);
        }
    }
}

void MonsterChaseGFX::ActivateMonsterChaseGFX(MonsterInfo* monsterWhoActivated) {
    if (!monsterWhoActivated) return;  // every monster is expected to carry one
    const auto& names = excludedMonsterNames;
    // Excluded names get only the hook: they neither raise the event nor start the cool-down, so
    // another monster can still set off the effects in the same frame.
    if (std::find(names.begin(), names.end(), monsterWhoActivated->monsterName) != names.end()) {
        ExcludedMonsterTriggeredGFX(monsterWhoActivated);
        return;
    }
    MonsterIsClose.Invoke(monsterWhoActivated->gameObject());
    if (chaseSequenceActivated) return;
    // Set before the effects start, so a second near monster in the same Update finds the gate
    // closed.
    chaseSequenceActivated = true;
    if (auto* am = eng::FindObjectOfType<AudioManager>()) {
        am->PlayOneShot("Monster_Chase_Activated");
        am->PlayOneShot("Monster_Chase_Heartbeat");
    }
    StartCoroutine(PostProcessingCurve());
    // A shake of no length would never fade.
    if (screenShakeTime > 0)
        if (auto* shake = eng::FindObjectOfType<CameraShake>())
            shake->ShakeCamera(screenShakeIntensity, screenShakeTime);
    // With the default of 20, a monster still near 20 seconds later sets the effects off again.
    Invoke(
        "RestartChaseSequence", [this] { RestartChaseSequence(); }, timeUntilRestartSequence);
}

// Time advances before the curve is read, so the first weight is already one frame in and the last
// is read at or past Duration. A curve of zero length leaves the weight alone.
eng::Task MonsterChaseGFX::PostProcessingCurve() {
    float t = 0;
    while (t < postProcessingWeightCurve.Duration()) {
        t += eng::Time().deltaTime;
        if (monsterChasePostProcessing)
            monsterChasePostProcessing->weight = postProcessingWeightCurve.Evaluate(t);
        co_await eng::NextFrame();
    }
}

}  // namespace game
