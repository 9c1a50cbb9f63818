/*
 * Gathers the registration functions of the separate levels into one call; a further level's
 * function has to be added here.
 */
#include "levels/Register.h"

#include "levels/electrical/Register.h"
#include "levels/fun/Register.h"
#include "levels/poolrooms/Register.h"
#include "levels/rfyl/Register.h"
#include "levels/theend/Register.h"

namespace game {
void RegisterLevelsTypes() {
    RegisterFunTypes();
    RegisterRfylTypes();
    RegisterElectricalTypes();
    RegisterTheEndTypes();
    RegisterPoolroomsTypes();
}
}  // namespace game
