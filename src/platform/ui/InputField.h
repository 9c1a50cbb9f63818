#pragma once
// A one-line text field, made for single digits (characterLimit 1, IntegerNumber). A press on it or Select()
// gives it the keyboard focus (one field at a time); the whole text is then selected, so the next typed
// character replaces it. Typed characters come from Input::inputString() and are filtered by the content type
// and the limit; Backspace or Delete removes the selection or the last character; Enter or a press elsewhere
// ends the editing. Each change of the text raises `onValueChanged(text)`.
//
// `onSelect(text)` is raised once per selection, in the LateUpdate of the frame in which the field was
// selected, so that code which selects a field can set its own state right after Select() and see it in the
// handler.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Sprite;

class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber };
    std::string text;
    int characterLimit = 1;  // 0: no limit
    ContentType contentType = ContentType::IntegerNumber;
    std::string placeholder;
    float fontSize = 44;  // canvas units
    Color textColor{0.95f, 0.95f, 0.95f, 1};
    Color placeholderColor{1, 1, 1, 0.3f};
    Sprite* background = nullptr;
    Color backgroundColor{0.07f, 0.07f, 0.09f, 0.88f};
    Color focusColor{0.96f, 0.84f, 0.42f, 1};

    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onSelect;

    InputField() = default;
    ~InputField() override;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void DrawUi(UiPainter& p) override;

    // Gives the field the focus (with its text selected). Selecting the focused field only selects its text.
    void Select();
    void ActivateInputField() { Select(); }
    void DeactivateInputField();
    bool isFocused() const;
    static InputField* Focused();

    // Sets the text (filtered and cut to the limit); SetText raises onValueChanged when it changed.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);

protected:
    void OnPointerDown(Vec2 pos) override;
    void OnPressElsewhere() override;

private:
    std::string Filter(const std::string& t) const;
    void Change(std::string t);

    bool selectAll_ = false;
    bool pendingSelect_ = false;
};

}  // namespace eng
