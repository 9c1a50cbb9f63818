#pragma once
// Keeps the master volume of PlayerSettings in step with the mixer. The pause menu's slider sets the mixer's
// "Master Volume"; at the end of each frame this module takes the new level into the settings and writes the
// file once the level has stayed put for `kSettleSeconds` of real time (a drag of the slider is one write),
// and at the end of the run if a change is still unwritten. Other changes (the settings panel's) ask for the
// same delayed write through SaveSoon.
#include "platform/core/Module.h"

namespace game {

class SettingsKeeper : public eng::EngineModule {
public:
    static constexpr double kSettleSeconds = 0.5;
    ~SettingsKeeper() override;
    void EndFrame() override;
    // Writes PlayerSettings once changes have settled: through the current world's keeper, or at once
    // where there is none.
    static void SaveSoon();

private:
    bool dirty_ = false;
    double changedAt_ = 0;
};

}  // namespace game
