#pragma once
// The ending's buttons: play the ending video (opens the build's video address in the system browser), quit,
// or restart the run from the first level (possibly after a rewarded advert).
//
// Content type "EndingMenu": `firstLevel` (not read), `sceneSwitcherMenu`. Methods for buttons: "PlayVideo",
// "Quit", "RestartGame".
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace game {

class SceneSwitcherMenu;

class EndingMenu : public eng::Behaviour {
public:
    eng::SceneRef firstLevel;
    eng::Ref<SceneSwitcherMenu> sceneSwitcherMenu;

    void Fields(eng::FieldVisitor& v) override;

    void PlayVideo();
    void Quit();
    void RestartGame();
};

}  // namespace game
