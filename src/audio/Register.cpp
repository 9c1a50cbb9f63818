/*
 * Binds each audio behaviour to a string name in the type registry; changing a string breaks
 * lookups that still use the old one.
 */
#include "audio/Register.h"

#include "audio/AudioDataResetter.h"
#include "audio/AudioDemoPlayer.h"
#include "audio/AudioManager.h"
#include "audio/SeparatedSFX.h"
#include "platform/core/TypeInfo.h"

namespace game {

void RegisterGameAudioTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<AudioManager>("AudioManager");
    r.Register<SeparatedSFX>("SeparatedSFX");
    r.Register<AudioDataResetter>("AudioDataResetter");
    r.Register<AudioDemoPlayer>("AudioDemoPlayer");
}

}  // namespace game
