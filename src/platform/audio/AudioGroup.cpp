/*
 * Holds the table of output group names, built on first use.
 */
#include "platform/audio/AudioGroup.h"

namespace eng {

const std::vector<std::string>& AudioGroupNames() {
    static const std::vector<std::string> names = {"Master", "Ambience", "Entities", "SFX"};
    return names;
}

}  // namespace eng
