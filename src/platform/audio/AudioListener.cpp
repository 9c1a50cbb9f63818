/*
 * Joins the current world's audio module when enabled and leaves it when disabled; without a
 * module both do nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/World.h"

namespace eng {

void AudioListener::OnEnable() {
    World* w = World::Current();
    if (AudioModule* m = w ? w->GetModule<AudioModule>() : nullptr) m->AddListener(this);
}

void AudioListener::OnDisable() {
    if (module_) module_->RemoveListener(this);
}

}  // namespace eng
