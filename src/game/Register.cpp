/*
 * Fills the type registry, engine types first and then the game folders' types.
 */
#include "game/Register.h"

#include "audio/Register.h"
#include "flow/Register.h"
#include "items/Register.h"
#include "levels/Register.h"
#include "maze/Register.h"
#include "monsters/Register.h"
#include "platform/app/Platform.h"
#include "player/Register.h"
#include "streaming/Register.h"

namespace game {

void RegisterAllTypes() {
    // The flag outlives the call, so ComponentsDoc and GameRun::Start can both call this and the
    // second call returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    eng::RegisterPlatformTypes();
    RegisterMazeTypes();
    RegisterStreamingTypes();
    RegisterPlayerTypes();
    RegisterMonstersTypes();
    RegisterFlowTypes();
    RegisterItemsTypes();
    RegisterGameAudioTypes();
    RegisterLevelsTypes();
}

}  // namespace game
