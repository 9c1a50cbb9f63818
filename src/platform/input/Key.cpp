/*
 * Translates keys to and from their names and to the characters they type. Both name lookups share
 * one table indexed by the Key value, while KeyCharacter relies on the order of the enum alone.
 */
#include "platform/input/Key.h"

#include <array>

namespace eng {
namespace {
// Must keep the order of Key, since the index is the enum value; a missing name would leave a null
// pointer at the end.
constexpr std::array<const char*, size_t(Key::Count)> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Keypad0",
    "Keypad1",     "Keypad2",
    "Keypad3",     "Keypad4",
    "Keypad5",     "Keypad6",
    "Keypad7",     "Keypad8",
    "Keypad9",     "Space",
    "Enter",       "KeypadEnter",
    "Escape",      "Backspace",
    "Tab",         "Delete",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
};
}  // namespace

// Exact, case-sensitive match; the scan can start at 1 because "None" reaches Key::None through
// the fallback.
Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) return Key(i);
    return Key::None;
}

std::string KeyName(Key k) {
    size_t i = size_t(k);
    return i < kNames.size() ? kNames[i] : "None";
}

// Needs letters and digits to stay consecutive in Key: Keypad5 is 5 past Keypad0 and gives '5', as
// Alpha5 does.
char KeyCharacter(Key k) {
    if (k >= Key::A && k <= Key::Z) return char('a' + (int(k) - int(Key::A)));
    if (k >= Key::Alpha0 && k <= Key::Alpha9) return char('0' + (int(k) - int(Key::Alpha0)));
    if (k >= Key::Keypad0 && k <= Key::Keypad9) return char('0' + (int(k) - int(Key::Keypad0)));
    if (k == Key::Space) return ' ';
    return 0;
}

}  // namespace eng
