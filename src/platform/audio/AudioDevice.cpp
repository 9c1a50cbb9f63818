/*
 * Opens an SDL output and feeds it from a callback or from a queue, depending on whether Open is
 * given a core. Open starts playback at once, and each successful start of the audio subsystem is
 * matched by one quit, on failure or in the destructor.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerCore.h"

namespace eng {

namespace {
void Callback(void* user, Uint8* stream, int bytes) {
    // SDL counts in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
    static_cast<MixerCore*>(user)->Render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(MixerCore* core, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // 23 ms
    // SDL accepts queued audio only on a device opened without a callback.
    want.callback = core ? Callback : nullptr;
    want.userdata = core;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    d->id_ = id;
    const char* drv = SDL_GetCurrentAudioDriver();
    d->driver_ = drv ? drv : "";
    // SDL opens devices paused; starting it here matches the initial paused_ of false.
    SDL_PauseAudioDevice(id, 0);
    return d;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a running callback, so the core must live until this is done.
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(id_, paused ? 1 : 0);
}

void AudioDevice::Queue(const float* interleaved, int frames) {
    if (frames > 0) SDL_QueueAudio(id_, interleaved, Uint32(frames) * 2 * sizeof(float));
}

double AudioDevice::QueuedSeconds() const {
    // One second is 2 * 4 * 44100 = 352800 bytes.
    return double(SDL_GetQueuedAudioSize(id_)) / (2.0 * sizeof(float) * kAudioSampleRate);
}

void AudioDevice::Drain(double maxSeconds) {
    const Uint64 start = SDL_GetTicks64();
    if (SDL_GetQueuedAudioSize(id_) == 0) return;
    // The time limit ends the wait if the device stops taking data.
    while (SDL_GetQueuedAudioSize(id_) > 0 && double(SDL_GetTicks64() - start) < maxSeconds * 1000.0)
        SDL_Delay(10);
    // The last buffer taken from the queue still has to reach the device.
    SDL_Delay(2 * 1000 * 1024 / kAudioSampleRate + 10);
}

}  // namespace eng
