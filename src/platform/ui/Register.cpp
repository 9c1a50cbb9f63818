/*
 * Makes the UI behaviours known to the type registry by name, along with the control operations
 * that bindings in content can call.
 */
#include "platform/ui/Register.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace eng {

// A type is registered under the name that content uses, so renaming a string here breaks existing
// bindings to it.
void RegisterUiTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<Canvas>("Canvas");
    r.Register<RectTransform>("RectTransform");
    r.Register<PortraitRect>("PortraitRect");
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<Button>("Button");
    r.Register<InputField>("InputField");
    r.Register<Slider>("Slider");
    // Controls' own operations, for bindings between controls (a button that selects a field, clears a
    // slider).
    r.RegisterMethod<InputField>("Select", [](InputField& f, const MethodArg&) { f.Select(); });
    r.RegisterMethod<InputField>("ActivateInputField", [](InputField& f, const MethodArg&) { f.Select(); });
    // SetText reads only the argument's text and SetValue only its number. Both go through the
    // notifying setters, so a binding can set off the control's own onValueChanged in turn.
    r.RegisterMethod<InputField>("SetText", [](InputField& f, const MethodArg& a) { f.SetText(a.text); });
    r.RegisterMethod<Slider>("SetValue", [](Slider& s, const MethodArg& a) { s.SetValue(a.number); });
    r.RegisterMethod<Button>("Click", [](Button& b, const MethodArg&) { b.Click(); });
}

}  // namespace eng
