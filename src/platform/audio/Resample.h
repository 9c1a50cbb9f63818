#pragma once
// Sample-rate conversion of whole clips, done once at load time: band-limited (windowed sinc), so that
// downsampling does not alias. Internal to the audio module.
#include <vector>

namespace eng {

// `in` holds interleaved frames of `channels` (1 or 2) samples at `fromRate`; returns them at `toRate`.
std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate, int toRate);

}  // namespace eng
