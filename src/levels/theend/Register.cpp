/*
 * Connects content names to C++ for this level. One function fills the shared type registry with
 * the behaviour types, then adds the computer menu's methods that UI bindings can call by name.
 */
#include "levels/theend/Register.h"

#include "levels/theend/LVLTheEndComputerMenu.h"
#include "levels/theend/LVLTheEndComputerState.h"
#include "levels/theend/LVLTheEndComputerStateGraphics.h"
#include "levels/theend/LVLTheEndNote.h"
#include "levels/theend/LVLTheEndNoteSpawner.h"
#include "levels/theend/LVLTheEndOverhangWall.h"
#include "levels/theend/LVLTheEndPasswordGenerator.h"
#include "levels/theend/PaperMaskMovement.h"
#include "platform/core/TypeInfo.h"

namespace game {
void RegisterTheEndTypes() {
    auto& r = eng::TypeRegistry::Get();
    // The string is the name content uses for the type and is independent of the C++ class name.
    // Renaming a class leaves content working as long as its string stays; changing the string
    // breaks the content that uses it.
    r.Register<PaperMaskMovement>("PaperMaskMovement");
    r.Register<LVLTheEndPasswordGenerator>("LVLTheEndPasswordGenerator");
    r.Register<LVLTheEndComputerState>("LVLTheEndComputerState");
    r.Register<LVLTheEndComputerStateGraphics>("LVLTheEndComputerStateGraphics");
    r.Register<LVLTheEndComputerMenu>("LVLTheEndComputerMenu");
    r.Register<LVLTheEndNote>("LVLTheEndNote");
    r.Register<LVLTheEndNoteSpawner>("LVLTheEndNoteSpawner");
    r.Register<LVLTheEndOverhangWall>("LVLTheEndOverhangWall");

    using Menu = LVLTheEndComputerMenu;
    using Arg = const eng::MethodArg&;
    // Each lambda adapts a menu method to the registry's common signature. Those with an unnamed
    // Arg ignore the binding's argument; ChangeCurrentEntry converts its number to int, which
    // drops any fraction.
    r.RegisterMethod<Menu>("CloseMenu", [](Menu& m, Arg) { m.CloseMenu(); });
    r.RegisterMethod<Menu>("InputFieldSelected", [](Menu& m, Arg) { m.InputFieldSelected(); });
    // The field's position comes as the binding's fixed argument.
    r.RegisterMethod<Menu>("ChangeCurrentEntry", [](Menu& m, Arg a) { m.ChangeCurrentEntry(int(a.number)); });
    r.RegisterMethod<Menu>("SubmitEntry", [](Menu& m, Arg) { m.SubmitEntry(); });
    r.RegisterMethod<Menu>("OpenH97Menu", [](Menu& m, Arg) { m.OpenH97Menu(); });
    r.RegisterMethod<Menu>("GoToNextLevel", [](Menu& m, Arg) { m.GoToNextLevel(); });
}
}  // namespace game
