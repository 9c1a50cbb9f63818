/*
 * Connects the audio code to the engine's registries: scene types by name, the mixer as an asset,
 * and one file loader per sound extension, with module creation forwarded to AudioModule.
 */
#include "platform/audio/Register.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VorbisFile.h"
#include "platform/audio/WavFile.h"
#include "platform/content/Content.h"
#include "platform/core/TypeInfo.h"

namespace eng {

void RegisterAudioTypes() {
    TypeRegistry::Get().Register<AudioSource>("AudioSource");
    TypeRegistry::Get().Register<AudioListener>("AudioListener");
    TypeRegistry::Get().RegisterAsset<AudioMixer>("AudioMixer");
    // The loader hands its clip over as a plain Asset; a null clip stays null through the
    // conversion, and the reason travels in error.
    Content::Get().RegisterFileLoader(".wav", [](const std::string& fullPath, std::string& error) {
        return std::unique_ptr<Asset>(LoadWavClip(fullPath, error));
    });
    Content::Get().RegisterFileLoader(".ogg", [](const std::string& fullPath, std::string& error) {
        return std::unique_ptr<Asset>(LoadVorbisClip(fullPath, error));
    });
}

std::unique_ptr<EngineModule> CreateAudioModule(const EngineConfig& config) {
    return AudioModule::Create(config);
}

}  // namespace eng
