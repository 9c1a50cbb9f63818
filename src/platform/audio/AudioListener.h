#pragma once
// The ears of the scene: placed audio sources (AudioSource::spatial) are heard from this object's position.
// The audio module takes the first enabled listener; without one it hears from the main camera, and with no
// camera either, placed sources play as if they sat on the listener (full volume, centred).
// "Right" is the world's x axis, the screen's right in this game's unrotated top-down view.
//
// Content type "AudioListener": no fields. The player carries it.
#include "platform/core/Behaviour.h"

namespace eng {

class AudioModule;

class AudioListener : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;
    AudioModule* module_ = nullptr;  // the module it registered with while enabled
};

}  // namespace eng
