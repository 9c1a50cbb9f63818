/*
 * Turns a sound name into playback on one of the audio sources that Awake builds from the clip
 * lists. The four play methods all go through Pick, which finds the sound, draws a source and sets
 * its volume and pitch; they differ only in placement and in restarting the source or overlapping
 * it. Awake must have run first, since a sound with no sources stays silent.
 */
#include "audio/AudioManager.h"

#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {

void AudioManager::Fields(eng::FieldVisitor& v) {
    Behaviour::Fields(v);
    v.Enum("sfxMixerGroup", sfxMixerGroup, eng::AudioGroupNames());
    v("sounds", sounds);
}

void AudioManager::Awake() {
    for (Sound& s : sounds) {
        // A clone copies the list of its original's sources; its own are made here.
        s.sources.clear();
        // A null entry in the clip list gets a source too, which keeps both lists index for index.
        for (eng::AudioClip* clip : s.clips) {
            auto* src = gameObject()->AddComponent<eng::AudioSource>();
            s.sources.emplace_back(src);
            src->clip = clip;
            // The midpoint is only a starting value, 0.9 for the default 0.8 to 1.0; Pick
            // overwrites volume and pitch before each play.
            src->volume = (s.volume.min + s.volume.max) * 0.5f;
            src->pitch = (s.pitch.min + s.pitch.max) * 0.5f;
            src->outputGroup = sfxMixerGroup;
            src->spatial = s.spatial;
            src->nearDistance = s.nearDistance;
            src->farDistance = s.farDistance;
        }
    }
}

std::string AudioManager::Validate() const {
    for (size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        if (!(s.nearDistance >= 0))
            return "sounds[" + std::to_string(i) + "].nearDistance: must not be negative";
        // Equal distances are refused as well, so the fade always has a span above zero.
        if (!(s.farDistance > s.nearDistance))
            return "sounds[" + std::to_string(i) + "].farDistance: must be greater than nearDistance";
    }
    return {};
}

// With duplicate names the first entry wins. The pointer refers into the vector, so it must not be
// kept across a change to the list.
Sound* AudioManager::GetSoundFromName(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    eng::Log::Warning("Sound: " + name + " not found!", this);
    return nullptr;
}

eng::AudioSource* AudioManager::Pick(const std::string& name) {
    Sound* s = GetSoundFromName(name);
    if (!s || s->sources.empty()) return nullptr;  // a sound without clips plays nothing
    // Relies on the upper bound being exclusive: three sources need an index from 0 to 2.
    eng::AudioSource* src = s->sources[size_t(eng::Random::Range(0, int(s->sources.size())))];
    if (!src) return nullptr;
    // Counted only once a source is found, so unknown names and sounds without clips do not enter
    // the tally.
    eng::RunReport::Get().AddSceneTally("sounds", name);
    src->volume = eng::Random::Range(s->volume);
    src->pitch = eng::Random::Range(s->pitch);
    return src;
}

// Without a point a placed sound is heard on the listener, not at the catalogue's own object.
void AudioManager::Play(const std::string& name) {
    if (eng::AudioSource* src = Pick(name)) src->Play(eng::Placement::OnListener());
}

void AudioManager::PlayOneShot(const std::string& name) {
    if (eng::AudioSource* src = Pick(name)) src->PlayOneShot(src->clip, 1.0f, eng::Placement::OnListener());
}

void AudioManager::Play(const std::string& name, eng::Vec2 at) {
    if (eng::AudioSource* src = Pick(name)) src->Play(eng::Placement::At(at));
}

void AudioManager::PlayOneShot(const std::string& name, eng::Vec2 at) {
    if (eng::AudioSource* src = Pick(name)) src->PlayOneShot(src->clip, 1.0f, eng::Placement::At(at));
}

}  // namespace game
