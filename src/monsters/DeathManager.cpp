/*
 * Plays a jumpscare on death, waits for it, then rumbles, records the death in the run report and
 * loads the level again. DeathSequenceCoroutine drives this and ends in LoadCurrentScene. The
 * shared jumpscareIsPlaying flag admits one sequence at a time, and a guard object ties it to the
 * coroutine's lifetime.
 */
#include "monsters/DeathManager.h"

#include "flow/SceneLoader.h"
#include "monsters/JumpscareManager.h"
#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/World.h"
#include "platform/input/Haptics.h"

namespace game {

DeathManager::RunValues& DeathManager::Run() {
    return eng::ProcessState::Part<RunValues>();
}

namespace {
// A low thud as the level goes dark and starts over.
constexpr float kRumbleStrength = 0.5f, kRumbleSeconds = 0.3f;

// Clears the flag when the sequence that set it ends, also when its task is stopped during the wait.
struct JumpscareFlagGuard {
    JumpscareFlagGuard() { DeathManager::Run().jumpscareIsPlaying = true; }
    ~JumpscareFlagGuard() { DeathManager::Run().jumpscareIsPlaying = false; }
    JumpscareFlagGuard(const JumpscareFlagGuard&) = delete;
    JumpscareFlagGuard& operator=(const JumpscareFlagGuard&) = delete;
};
}  // namespace

void DeathManager::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("currentScene", currentScene);
}

eng::Task DeathManager::DeathSequenceCoroutine(JumpscareMonster jumpscareMonsterType) {
    // Tested before the guard is built, so a refused second call cannot clear the flag of the
    // sequence still running.
    if (Run().jumpscareIsPlaying) {
        eng::Log::Warning("Jumpscare already playing!", this);
        co_return;
    }
    JumpscareFlagGuard playing;
    // A missing manager costs only the jumpscare; the wait and the reload still follow, so the
    // player is not left stuck.
    if (auto* jm = eng::FindObjectOfType<JumpscareManager>())
        jm->PlayJumpscare(jumpscareMonsterType);
    else
        eng::Log::Error("DeathManager: no JumpscareManager in the loaded scenes", this);
    co_await eng::WaitForSeconds(jumpscareDuration);
    eng::Haptics::Rumble(kRumbleStrength, kRumbleSeconds);
    auto& report = eng::RunReport::Get();
    report.SetEndedBy("death");
    report.AddSceneCount("deaths");
    LoadCurrentScene();
}

// A scene set in the level data wins, then the active scene's build index, then its path.
// SceneLoader is preferred where present.
void DeathManager::LoadCurrentScene() {
    SceneLoader* loader = eng::FindObjectOfType<SceneLoader>();
    if (!currentScene.name.empty()) {
        if (loader)
            loader->LoadScene(currentScene);
        else
            eng::Scenes().LoadScene(currentScene.name);
        return;
    }
    // Not set in the level data: the level that is running.
    eng::Scene* active = eng::Scenes().GetActiveScene();
    if (!active) {
        eng::Log::Error("DeathManager: no active scene to load again", this);
        return;
    }
    // A negative index cannot be used for loading, so such a scene is loaded by path, directly and
    // without SceneLoader.
    if (active->buildIndex >= 0) {
        if (loader)
            loader->LoadScene(active->buildIndex);
        else
            eng::Scenes().LoadScene(active->buildIndex);
    } else {
        eng::Scenes().LoadScene(active->path);
    }
}

}  // namespace game
