/*
 * Editing state lives in two places: the file-wide g_focused says which field receives typing, and
 * each field keeps its own selection and pending-select flags. Select and DeactivateInputField
 * move the focus and switch the platform's text input with it. Update turns the frame's keys into
 * edits that pass through Filter and then Change, where onValueChanged is raised. LateUpdate
 * delivers the delayed onSelect, and DrawUi reads the resulting state.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiShapes.h"

namespace eng {
namespace {
Ref<InputField> g_focused;
// Typing of a frame goes to one field only, even when the focus moves during the frame.
uint64_t g_typedFrame = 0;
}  // namespace
// Only the focused field switches text input off, so destroying any other field leaves the current
// typing alone.
InputField::~InputField() {
    if (g_focused.Get() == this) {
        g_focused = nullptr;
        input_detail::SetTextInputWanted(false);
    }
}

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("text", text);
    v("characterLimit", characterLimit);
    v.Enum("contentType", contentType, {"Standard", "IntegerNumber"});
    v("placeholder", placeholder);
    v("fontSize", fontSize);
    v("textColor", textColor);
    v("placeholderColor", placeholderColor);
    v("background", background);
    v("backgroundColor", backgroundColor);
    v("focusColor", focusColor);
    v("onValueChanged", onValueChanged.bindings);
    v("onSelect", onSelect.bindings);
}

// A bad limit or font size is returned alone, while problems in the two events' bindings are
// joined with "; ". The negated comparison also refuses a NaN font size.
std::string InputField::Validate() const {
    if (characterLimit < 0) return "characterLimit must be 0 (no limit) or more";
    if (!(fontSize > 0)) return "fontSize must be above 0";
    std::string e = ui_detail::Check(onValueChanged.bindings, "onValueChanged");
    std::string s = ui_detail::Check(onSelect.bindings, "onSelect");
    return e.empty() ? s : s.empty() ? e : e + "; " + s;
}

InputField* InputField::Focused() {
    return g_focused.Get();
}
bool InputField::isFocused() const {
    return g_focused.Get() == this;
}

void InputField::Select() {
    if (!isActiveAndEnabled() || !interactable) return;
    // Set before the focus test, so selecting a focused field again marks its text but queues no
    // second onSelect.
    selectAll_ = true;
    if (isFocused()) return;
    // The old field's deactivation turns text input off, so the request to turn it on has to come
    // after this.
    if (InputField* old = g_focused.Get()) old->DeactivateInputField();
    g_focused = this;
    pendingSelect_ = true;
    input_detail::SetTextInputWanted(true);
}

void InputField::DeactivateInputField() {
    // Without this test an unfocused field would end the editing of whichever field holds the
    // focus.
    if (!isFocused()) return;
    g_focused = nullptr;
    selectAll_ = false;
    input_detail::SetTextInputWanted(false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
    // Drops a queued onSelect, so it is not raised late once the field is enabled again.
    pendingSelect_ = false;
}

void InputField::OnPointerDown(Vec2) {
    Select();
}
void InputField::OnPressElsewhere() {
    DeactivateInputField();
}

// IntegerNumber keeps digits only, not even a minus sign: "-12a" becomes "12", and "1" with a
// limit of 1.
std::string InputField::Filter(const std::string& t) const {
    std::string out;
    for (char c : t) {
        if (contentType == ContentType::IntegerNumber && (c < '0' || c > '9')) continue;
        if (contentType == ContentType::Standard && (c == '\n' || c == '\r')) continue;
        out += c;
    }
    if (characterLimit > 0 && out.size() > size_t(characterLimit)) out.resize(size_t(characterLimit));
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    text = Filter(t);
}

void InputField::SetText(const std::string& t) {
    Change(Filter(t));
}

// Text equal to the current one raises nothing, so typing 5 over a selected "5" is silent. The new
// text is stored before the handlers run, so they can read it from the field.
void InputField::Change(std::string t) {
    if (t == text) return;
    text = std::move(t);
    onValueChanged.Invoke(this, "onValueChanged", text);
}

void InputField::Update() {
    Selectable::Update();
    if (!isFocused() || !isActiveAndEnabled()) return;
    const std::string& typed = Input::inputString();
    bool erase = Input::GetKeyDown(Key::Backspace) || Input::GetKeyDown(Key::Delete);
    bool enter = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::KeypadEnter);
    // The frame counts as used once a field has taken its keys. If a handler then selects another
    // field whose Update runs later in the frame, that field stops here instead of taking the same
    // character again.
    if ((typed.empty() && !erase && !enter) || g_typedFrame == input_detail::FrameSerial()) return;
    g_typedFrame = input_detail::FrameSerial();
    if (erase) {
        std::string t = text;
        if (selectAll_)
            t.clear();
        else if (!t.empty()) {
            // Drop the last UTF-8 character.
            size_t n = t.size() - 1;
            while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
            t.resize(n);
        }
        // Cleared before Change, so a handler that calls Select() on this field keeps its new
        // selection.
        selectAll_ = false;
        Change(t);
    }
    // Each character on its own, so a full single-digit field takes the last one typed after a selection.
    for (char c : typed) {
        if (!isFocused()) break;  // a handler moved the focus on
        std::string one = Filter(std::string(1, c));
        if (one.empty()) continue;
        std::string t = selectAll_ ? std::string() : text;
        // With limit 1 and "5" selected, typing "78" starts from an empty string and gives "7";
        // the selection is then gone, so "8" finds the field full and is skipped, unless a handler
        // selected the text again.
        if (characterLimit > 0 && t.size() >= size_t(characterLimit)) continue;
        selectAll_ = false;
        Change(Filter(t + one));
    }
    // Does nothing when a handler has already moved the focus, so Enter does not close the next
    // field.
    if (enter) DeactivateInputField();
}

// The flag is cleared before the call, so a selection made by a handler waits for a later
// LateUpdate. A field that lost the focus in the meantime raises nothing.
void InputField::LateUpdate() {
    if (!pendingSelect_) return;
    pendingSelect_ = false;
    if (isFocused()) onSelect.Invoke(this, "onSelect", text);
}

void InputField::DrawUi(UiPainter& p) {
    Rect r = p.ToOverlay(ScreenRect());
    if (r.w <= 0 || r.h <= 0) return;
    Color t = StateTint();
    Color bg{backgroundColor.r * t.r, backgroundColor.g * t.g, backgroundColor.b * t.b,
             backgroundColor.a * t.a};
    if (background)
        p.ctx.DrawSprite9(background, r, 6, {t.r, t.g, t.b, t.a}, p.ArtScale());
    else
        p.ctx.DrawSprite9(UiShapes::RoundedBox(), r, std::min(UiShapes::kBoxBorder, r.h / 3), bg);
    if (isFocused()) {
        float b = std::max(2.0f, 3 * p.scale);
        p.ctx.FillRect({r.x + r.w * 0.15f, r.y + r.h - b * 2.5f, r.w * 0.7f, b}, focusColor);
    }
    float px = fontSize * p.scale;
    bool empty = text.empty();
    // The placeholder makes way for the caret while the field is focused.
    const std::string& shown = empty ? (isFocused() ? text : placeholder) : text;
    if (!shown.empty())
        p.ctx.DrawText(shown, r, px, empty ? placeholderColor : textColor, TextAlignH::Center,
                       TextAlignV::Middle);
    // Caret: a blinking bar after the text while focused and not full.
    bool full = characterLimit > 0 && text.size() >= size_t(characterLimit) && !selectAll_;
    if (isFocused() && !full && std::fmod(Time().unscaledTime, 1.0) < 0.55) {
        float w = empty ? 0 : p.ctx.MeasureText(text, px).x;
        float cw = std::max(2.0f, 2.5f * p.scale);
        // The text is centred, so it ends at half of the field's width plus its own: a width of
        // 100 with text of 20 ends at 60. The caret starts one caret width after that.
        p.ctx.FillRect({r.x + (r.w + w) / 2 + cw, r.y + (r.h - px) / 2, cw, px}, textColor);
    }
}

}  // namespace eng
