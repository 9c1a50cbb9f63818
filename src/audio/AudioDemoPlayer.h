#pragma once
// Demo of the audio stack (scene demo/audio): plays every sound of the scene's catalogue in turn, over
// whatever loops the scene holds, and sweeps the three groups' low-pass cut-offs along lowpassCurve.
// Sounds with several clips are played three times in a row as overlapping one-shots, like footsteps.
#include "platform/core/Behaviour.h"
#include "platform/core/Curve.h"

namespace game {

class AudioDemoPlayer : public eng::Behaviour {
public:
    float startDelay = 1.0f;  // seconds before the first sound
    float gap = 0.35f;        // seconds of quiet between two sounds
    float stepInterval = 0.35f;
    // Cut-off in hertz over time, repeated with the curve's duration; empty leaves the filters alone.
    eng::Curve lowpassCurve;

    void Fields(eng::FieldVisitor& v) override;
    std::string Validate() const override;
    void Start() override;
    void Update() override;

private:
    eng::Task PlayAll();
    double startedAt_ = 0;
};

}  // namespace game
