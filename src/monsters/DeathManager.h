#pragma once
// The death sequence of a level: the jumpscare, every monster frozen, then a low rumble (Haptics) and the
// level loaded again. One per level scene. The process-wide flag lets only one sequence run at a time; it is
// cleared however the sequence ends (the reload, or its task stopped with the scene), so no level starts
// frozen.
#include "monsters/JumpscareMonster.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace game {

class DeathManager : public eng::Behaviour {
public:
    // Seconds of scaled time from the start of the jumpscare to the reload.
    static constexpr float jumpscareDuration = 1;
    // Process-wide (eng::ProcessState).
    struct RunValues {
        // A death sequence is running; every monster holds still while it is set.
        bool jumpscareIsPlaying = false;
    };
    static RunValues& Run();

    // The scene to load after a death: the level itself. Empty: the active scene is loaded again.
    eng::SceneRef currentScene;

    void Fields(eng::FieldVisitor& v) override;

    // The death-sequence task; start it on this behaviour, which outlives the monster that killed.
    eng::Task DeathSequenceCoroutine(JumpscareMonster jumpscareMonsterType);

private:
    void LoadCurrentScene();
};

}  // namespace game
