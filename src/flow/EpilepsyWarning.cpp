/*
 * Start launches a coroutine that waits for the clip's length and then calls TransitionToGame,
 * which loads the first level. That method can also be called directly, without the wait.
 */
#include "flow/EpilepsyWarning.h"

#include "platform/anim/AnimationClip.h"
#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

void EpilepsyWarning::Fields(FieldVisitor& v) {
    v("epilepyClip", epilepyClip);
    v("firstLevel", firstLevel);
}

void EpilepsyWarning::Start() {
    // A missing clip is logged but does not stop the flow: the wait becomes 0 seconds and the
    // level still loads.
    if (!epilepyClip)
        Log::Error("EpilepsyWarning: epilepyClip is not set; the warning ends at once", gameObject());
    StartCoroutine(WarningCoroutine());
}

Task EpilepsyWarning::WarningCoroutine() {
    co_await WaitForSeconds(epilepyClip ? epilepyClip->length : 0.0f);
    TransitionToGame();
}

void EpilepsyWarning::TransitionToGame() {
    RunReport::Get().SetEndedBy("warning");
    Scenes().LoadScene(firstLevel.name, LoadSceneMode::Single);
}

}  // namespace game
