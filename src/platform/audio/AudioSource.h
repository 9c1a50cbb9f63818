#pragma once
// A sound emitter: plays its clip (Play, restarting it) and any number of overlapping one-shots
// (PlayOneShot), at its volume and pitch (pitch resamples: 2 is an octave up and twice as fast), into its
// output group of the mixer.
//
// Playing state is kept on the game thread from the frame clock (unscaled time), so isPlaying, time and
// the end of one-shots behave the same with a sound device, without one, and in tests.
// Like the reference engines: a source plays only while it is enabled on an active object; disabling it or
// deactivating its object stops every playback, and enabling it again plays the clip again when playOnAwake
// is set (every time it is enabled, so looping sounds of objects that are switched off and on come back).
// Volume and pitch changes reach playbacks that are already sounding, one-shots included.
//
// Placed sources (`spatial`) are heard from the audio listener (AudioListener): their volume falls with the
// distance between `nearDistance` and `farDistance` and they pan by direction (platform/audio/Spatial.h has
// the law); beyond `farDistance` they are not mixed at all. Each playback has its own placement: at the
// source's object, moving with it (the default), at a fixed point, or on the listener (heard unplaced).
// Unplaced sources (UI, music, ambience: the default) ignore placements.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioGroup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

class AudioModule;

// Where one playback of a placed source is heard from.
struct Placement {
    enum class Kind { Object, Point, Listener };
    Kind kind = Kind::Object;
    Vec2 point;  // world units, for Point
    static Placement At(Vec2 p) { return {Kind::Point, p}; }
    static Placement OnListener() { return {Kind::Listener, {}}; }
};

class AudioSource : public Behaviour {
public:
    AudioClip* clip = nullptr;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 0..3; 0 holds the playback
    bool loop = false;
    bool playOnAwake = true;
    AudioGroup outputGroup = AudioGroup::Master;
    bool spatial = false;
    float nearDistance = 4;  // world units: full volume up to here
    float farDistance = 32;  // world units: silent (and not mixed) from here on

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;

    // Plays the clip from its start; a playback of it that is still sounding is cut (quickly faded) first.
    void Play(Placement where = {});
    // Plays `oneShotClip` once on top of whatever this source plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1.0f, Placement where = {});
    // Stops every playback of this source, one-shots included.
    void Stop();
    // True while the clip or any one-shot still sounds (a looping clip until stopped).
    bool isPlaying() const;
    // Seconds into the clip of the Play playback; 0 when it does not play.
    float time() const;
    // Playbacks sounding now: the clip's and the one-shots'.
    int voiceCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;

    struct Playback {
        double pos = 0;     // clip seconds at `Runtime::since`
        double length = 0;  // clip seconds
        bool loop = false;
        bool main = false;
        Placement where;
        uint32_t voice = 0;  // the mixer's handle of this playback
        float sentLeft = -1, sentRight = -1;
    };
    // Runtime state: never copied by cloning.
    struct Runtime {
        AudioModule* module = nullptr;
        uint32_t channel = 0;  // the mixer's handle of this source
        int index = -1;        // in the module's list
        bool live = false;     // between OnEnable and OnDisable
        bool mixed = false;    // the mixer may hold playbacks of it (set by a play, cleared by Stop)
        std::vector<Playback> playbacks;
        double since = 0;      // unscaled time the positions were taken at
        float sincePitch = 1;  // pitch that held since then
        float sentVolume = -1, sentPitch = -1;
        int sentGroup = -1;
        bool sentLoop = false;
    };
    // Brings the positions up to the frame clock and drops the playbacks that have ended.
    void Advance();
    static bool Sounding(const Playback& p, double advance);
    double Pending() const;
    float ClampedPitch() const;
    Runtime rt_{};
};

}  // namespace eng
