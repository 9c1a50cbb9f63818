/*
 * Play leaves the parent first, so that destroying the parent cannot cut the sound, then schedules
 * its own removal.
 */
#include "audio/SeparatedSFX.h"

#include "platform/core/World.h"

namespace game {

void SeparatedSFX::Awake() {
    audioSource = GetComponent<eng::AudioSource>();
}

void SeparatedSFX::Play() {
    gameObject()->SetParent(nullptr, true);
    float length = 0;
    if (audioSource) {
        audioSource->Play();
        if (audioSource->clip) length = audioSource->clip->length();
    }
    // Without a source or a clip the delay is 0.
    eng::Destroy(gameObject(), length);
}

}  // namespace game
