#pragma once
// The output groups of the mixer: Master takes the other three and everything routed to it directly.
#include <string>
#include <vector>

namespace eng {

enum class AudioGroup { Master, Ambience, Entities, SFX };
inline constexpr int kAudioGroupCount = 4;

// Names as content writes them, in enum order: "Master", "Ambience", "Entities", "SFX".
const std::vector<std::string>& AudioGroupNames();

}  // namespace eng
