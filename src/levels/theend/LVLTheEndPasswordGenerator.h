#pragma once
// Draws The End's four-digit code when the level starts (a restart after a death draws a new one). The code
// lives for the whole run; the computer's menu checks entries against it and the notes show its digits.
#include "platform/core/Behaviour.h"

namespace game {

class LVLTheEndPasswordGenerator : public eng::Behaviour {
public:
    // Process-wide (eng::ProcessState): the current code, 1000 to 9998; 0 until a level has drawn one.
    struct RunValues {
        int password = 0;
    };
    static RunValues& Run();

    // Draws the code and logs "Password Generated: <code>".
    void Start() override;
    // A code with four digits whose first digit is never 0 (the upper bound 9999 is excluded).
    static int DrawPassword();
};

}  // namespace game
