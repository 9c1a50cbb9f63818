/*
 * Sets the ending off when an object tagged Player enters the trigger area. The guard flag is
 * process-wide, so all instances share it and the Start of any one re-arms them.
 */
#include "flow/EndingTrigger.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/Collider2D.h"

namespace game {
using namespace eng;

void EndingTrigger::Fields(FieldVisitor& v) {
    v("endingAnimator", endingAnimator);
    v("triggerName", triggerName);
    v("gosToDisable", gosToDisable);
}

EndingTrigger::RunValues& EndingTrigger::Run() {
    return eng::ProcessState::Part<RunValues>();
}

void EndingTrigger::Start() {
    Run().hasActivatedTrigger = false;
}

void EndingTrigger::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject() || !other->gameObject()->CompareTag("Player") ||
        Run().hasActivatedTrigger)
        return;
    if (endingAnimator) endingAnimator->SetTrigger(triggerName);
    // Set even without an animator, and before the objects are hidden, so code that runs on their
    // deactivation already sees the ending as triggered.
    Run().hasActivatedTrigger = true;
    for (auto& go : gosToDisable)
        if (go) go->SetActive(false);
}

}  // namespace game
