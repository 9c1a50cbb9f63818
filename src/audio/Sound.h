#pragma once
// A named sound of the catalogue: its clip variants and the ranges each play draws volume and pitch from.
// A placed sound (`spatial`) played at a point is heard from there, fading between `nearDistance` and
// `farDistance` (world units) like a placed audio source; played without a point it sits on the listener.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

namespace game {

struct Sound {
    std::string name;  // compared exactly (case-sensitive)
    std::vector<eng::AudioClip*> clips;
    eng::FloatRange volume{0.8f, 1.0f};
    eng::FloatRange pitch{0.9f, 1.1f};
    bool spatial = false;
    float nearDistance = 4;
    float farDistance = 32;
    // Not authored: one source per clip, made by the catalogue at creation; sources[i] plays clips[i].
    std::vector<eng::Ref<eng::AudioSource>> sources;

    void Fields(eng::FieldVisitor& v) {
        v("name", name);
        v("clips", clips);
        v("volume", volume);
        v("pitch", pitch);
        v("spatial", spatial);
        v("nearDistance", nearDistance);
        v("farDistance", farDistance);
    }
};

}  // namespace game
