/*
 * Gives a note its text once at start and then toggles it with the player's presence. Start turns
 * noteNumber into a letter and the matching digit of the generated code, then hides the text. The
 * two trigger callbacks flip currentNoteState and call Show, which switches sprite and text
 * together.
 */
#include "levels/theend/LVLTheEndNote.h"

#include "audio/AudioManager.h"
#include "levels/theend/LVLTheEndPasswordGenerator.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace game {

namespace {
bool IsPlayer(eng::Collider2D* c) {
    return c && c->gameObject() && c->gameObject()->CompareTag("Player");
}
}  // namespace

void LVLTheEndNote::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v.Enum("currentNoteState", currentNoteState, {"Idle", "On"});
    v("sr", sr);
    v("noteNumber", noteNumber);
    v("correspondingLetter", correspondingLetter);
    v("correspondingPasswordCode", correspondingPasswordCode);
    v("normalNote", normalNote);
    v("outlinedNote", outlinedNote);
    v("noteText", noteText);
}

std::string LVLTheEndNote::ExcelColumnFromNumber(int column) {
    std::string name;
    long long n = column;
    while (n > 0) {
        // Letters run from 1 to 26 with no zero, hence the shift by one. For 28, m is 1 (B) and n
        // becomes 1, then m is 0 (A) and n becomes 0, giving "AB".
        const long long m = (n - 1) % 26;
        name.insert(name.begin(), char('A' + m));
        n = (n - m - 1) / 26;
    }
    return name;
}

int LVLTheEndNote::GetDigitFromInt(int number, int digit) {
    const std::string s = std::to_string(number);
    // For 4821, position 2 yields 8 and position 5 yields -1.
    if (digit < 1 || digit > int(s.size())) return -1;
    const char c = s[size_t(digit - 1)];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

std::string LVLTheEndNote::NoteText() const {
    std::string t = correspondingLetter + "-";
    if (correspondingPasswordCode >= 0) t += std::to_string(correspondingPasswordCode);
    return t;
}

void LVLTheEndNote::Start() {
    correspondingLetter = ExcelColumnFromNumber(noteNumber);
    // The digit is copied here and not refreshed, so the code has to be drawn before this runs.
    correspondingPasswordCode = GetDigitFromInt(LVLTheEndPasswordGenerator::Run().password, noteNumber);
    if (eng::Text* t = noteText.Get()) t->text = NoteText();
    currentNoteState = NoteState::Idle;
    Show(false);
}

void LVLTheEndNote::Show(bool on) {
    eng::Sprite* s = on ? outlinedNote : normalNote;
    // A missing sprite leaves the current picture in place; the text still switches.
    if (eng::SpriteRenderer* r = sr.Get(); r && s) r->sprite = s;
    if (eng::Text* t = noteText.Get()) t->gameObject()->SetActive(on);
}

void LVLTheEndNote::OnTriggerEnter2D(eng::Collider2D* other) {
    // The state test keeps a repeated entry from replaying the sound while the text already shows.
    if (!IsPlayer(other) || currentNoteState != NoteState::Idle) return;
    currentNoteState = NoteState::On;
    Show(true);
    if (auto* am = eng::FindObjectOfType<AudioManager>()) am->Play("LVLTheEnd_Note_Seen");
}

void LVLTheEndNote::OnTriggerExit2D(eng::Collider2D* other) {
    if (!IsPlayer(other) || currentNoteState != NoteState::On) return;
    currentNoteState = NoteState::Idle;
    Show(false);
}

}  // namespace game
