/*
 * Makes SettingsPanel and BestTimeUI known to the type registry by name, and ties the names that
 * buttons and the slider use to small lambdas that forward to the panel. Those strings are what
 * content refers to, so renaming one here breaks any content that still uses the old name.
 */
#include "flow/SettingsTypes.h"

#include "flow/BestTimeUI.h"
#include "flow/SettingsPanel.h"
#include "platform/core/TypeInfo.h"

namespace game {
using eng::MethodArg;

void RegisterSettingsTypes() {
    auto& r = eng::TypeRegistry::Get();
    r.Register<SettingsPanel>("SettingsPanel");
    r.Register<BestTimeUI>("BestTimeUI");
    r.RegisterMethod<SettingsPanel>("Open", [](SettingsPanel& p, const MethodArg&) { p.Open(); });
    r.RegisterMethod<SettingsPanel>("Close", [](SettingsPanel& p, const MethodArg&) { p.Close(); });
    // The one method here that reads its argument: the number is narrowed to float, and
    // SetShakeStrength itself does the range check.
    r.RegisterMethod<SettingsPanel>("SetShakeStrength",
                                    [](SettingsPanel& p, const MethodArg& a) { p.SetShakeStrength(float(a.number)); });
    r.RegisterMethod<SettingsPanel>("ToggleFlashes", [](SettingsPanel& p, const MethodArg&) { p.ToggleFlashes(); });
    r.RegisterMethod<SettingsPanel>("ToggleChaseEffect",
                                    [](SettingsPanel& p, const MethodArg&) { p.ToggleChaseEffect(); });
    r.RegisterMethod<SettingsPanel>("ToggleJoystickSide",
                                    [](SettingsPanel& p, const MethodArg&) { p.ToggleJoystickSide(); });
    r.RegisterMethod<SettingsPanel>("NextJoystickSize", [](SettingsPanel& p, const MethodArg&) { p.NextJoystickSize(); });
    r.RegisterMethod<SettingsPanel>("ToggleHaptics", [](SettingsPanel& p, const MethodArg&) { p.ToggleHaptics(); });
}

}  // namespace game
