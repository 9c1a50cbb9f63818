#pragma once
// Lets an object that is about to be destroyed leave its sound playing: the child that carries this and an
// audio source detaches itself, plays the source to the end and then removes itself.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class SeparatedSFX : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> audioSource;  // looked up on the same object at creation

    void Awake() override;
    void Play();
};

}  // namespace game
