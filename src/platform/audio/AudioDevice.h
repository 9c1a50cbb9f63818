#pragma once
// The SDL audio device, float stereo at the mixer's rate (SDL converts if the hardware wants another format).
// Pull mode: SDL's callback thread renders from a MixerCore. Push mode: the game thread queues rendered
// frames. Internal to the audio module; SDL types stay in the .cpp.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class MixerCore;

class AudioDevice {
public:
    // Pull from `core` when given, else push mode. Null with `error` set when no device opens.
    static std::unique_ptr<AudioDevice> Open(MixerCore* core, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void SetPaused(bool paused);
    // Push mode.
    void Queue(const float* interleaved, int frames);
    double QueuedSeconds() const;
    // Waits until the queue has played out, at most `maxSeconds`.
    void Drain(double maxSeconds);
    const std::string& DriverName() const { return driver_; }

private:
    AudioDevice() = default;
    uint32_t id_ = 0;
    bool paused_ = false;
    std::string driver_;
};

}  // namespace eng
