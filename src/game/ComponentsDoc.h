#pragma once
// docs/components.md: the component reference of every type the game's content may name, engine and game.
// Written by the `componentdoc` tool; tests/game checks that the committed page is what this gives.
#include <string>

namespace game {

// Registers every type (once) and returns the whole page.
std::string ComponentsDoc();

// The command that writes the page into the source tree, for the message of a stale page.
inline constexpr const char* kComponentsDocCommand = "cmake --build build --target components_doc";

}  // namespace game
