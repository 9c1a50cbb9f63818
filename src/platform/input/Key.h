#pragma once
// Keyboard keys, by their meaning on a US layout (the key that types "e" is Key::E on any layout's position).
#include <string>
#include <string_view>

namespace eng {

enum class Key {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    Space,
    Enter,
    KeypadEnter,
    Escape,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "E", "Alpha5", "Escape", "UpArrow"...; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
std::string KeyName(Key k);
// The character a key types on its own ('e', '5', ' '), or 0 for keys that type nothing.
char KeyCharacter(Key k);

}  // namespace eng
