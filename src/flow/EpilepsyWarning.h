#pragma once
// The start-up scene's warning: holds the scene for the length of its warning clip (scaled time, so a pause
// holds it too), then loads the first level by name, replacing the start-up scene.
//
// Content type "EpilepsyWarning": `epilepyClip` (the warning's AnimationClip; only its length is read),
// `firstLevel` (scene name). `TransitionToGame` is callable from a button.
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace eng {
class AnimationClip;
}

namespace game {

class EpilepsyWarning : public eng::Behaviour {
public:
    eng::AnimationClip* epilepyClip = nullptr;
    eng::SceneRef firstLevel;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;

    void TransitionToGame();

private:
    eng::Task WarningCoroutine();
};

}  // namespace game
