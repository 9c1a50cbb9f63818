#pragma once
// A note of The End: it carries a letter and a digit, such as "B-7": the letter is the place of the digit in
// the code (A the first), the digit is the code's digit there. The spawner numbers each note from 1 right
// after cloning it; the note works out its text at start and shows it only while the player stands on it.
//
// Content type "LVLTheEndNote" on an object with a trigger area: `sr`, `normalNote`, `outlinedNote`,
// `noteText` (its object is active only while the text shows), `noteNumber`.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace game {

class LVLTheEndNote : public eng::Behaviour {
public:
    enum class NoteState { Idle = 0, On = 1 };

    NoteState currentNoteState = NoteState::Idle;
    eng::Ref<eng::SpriteRenderer> sr;
    int noteNumber = 0;
    std::string correspondingLetter;
    int correspondingPasswordCode = 0;  // -1 when the code has no digit at noteNumber
    eng::Sprite* normalNote = nullptr;
    eng::Sprite* outlinedNote = nullptr;
    eng::Ref<eng::Text> noteText;

    void Fields(eng::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

    // The spreadsheet column name of a number: 1 A, 26 Z, 27 AA, 703 AAA; empty for 0 and below.
    static std::string ExcelColumnFromNumber(int column);
    // The decimal digit of `number` at position `digit`, counted from 1 at the left (most significant);
    // -1 when there is no digit there.
    static int GetDigitFromInt(int number, int digit);
    // "<letter>-<digit>"; without a digit only "<letter>-".
    std::string NoteText() const;

private:
    void Show(bool on);
};

}  // namespace game
