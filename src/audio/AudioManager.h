#pragma once
// The sound catalogue of a level: game code plays sound effects by name through it (found by type at each
// call). At creation it attaches one audio source per clip to its own object, routed to sfxMixerGroup.
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/audio/AudioGroup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace game {

class AudioManager : public eng::Behaviour {
public:
    eng::AudioGroup sfxMixerGroup = eng::AudioGroup::SFX;
    std::vector<Sound> sounds;

    void Fields(eng::FieldVisitor& v) override;
    void Awake() override;

    // A random clip of the sound from its start, at a fresh random volume and pitch; restarts that clip's
    // source if it still plays. An unknown name logs "Sound: <name> not found!" and plays nothing.
    void Play(const std::string& name);
    // As Play; a placed sound is heard from `at` (world units). Unplaced sounds ignore the point.
    void Play(const std::string& name, eng::Vec2 at);
    // As Play, but as an extra playback on the chosen source, overlapping the ones still sounding.
    void PlayOneShot(const std::string& name);
    void PlayOneShot(const std::string& name, eng::Vec2 at);
    // The first sound of that exact name, or null after the warning.
    Sound* GetSoundFromName(const std::string& name);
    std::string Validate() const override;

private:
    eng::AudioSource* Pick(const std::string& name);
};

}  // namespace game
