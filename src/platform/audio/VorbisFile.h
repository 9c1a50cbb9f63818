#pragma once
// Reading Ogg Vorbis files, the compact form the built sounds ship in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"

namespace eng {

class AudioClip;

// False with `error` set when the bytes are not an Ogg Vorbis stream that can be played.
bool DecodeVorbis(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);

// The content loader for ".ogg": a clip at the mixer's rate, or null with `error` set.
std::unique_ptr<AudioClip> LoadVorbisClip(const std::string& fullPath, std::string& error);

}  // namespace eng
