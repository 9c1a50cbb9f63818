#include "levels/theend/LVLTheEndComputerMenu.h"

#include <charconv>

#include "audio/AudioManager.h"
#include "flow/PauseMenu.h"
#include "flow/SceneLoader.h"
#include "levels/theend/LVLTheEndPasswordGenerator.h"
#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace game {

using State = LVLTheEndComputerState::ComputerState;

void LVLTheEndComputerMenu::Fields(eng::FieldVisitor& v) {
    eng::Behaviour::Fields(v);
    v("compState", compState);
    v("menu", menu);
    v("backButton", backButton);
    v("passwordMenu", passwordMenu);
    v("h97menu", h97menu);
    v("numberInputs", numberInputs);
    v("currentEntry", currentEntry);
    v("entryMessage", entryMessage);
    v("wrongCodeText", wrongCodeText);
    v("incompleteCodeText", incompleteCodeText);
    v("nextLevelSFX", nextLevelSFX);
    v("nextLevelAnimator", nextLevelAnimator);
    v("nextLevelAnimationClip", nextLevelAnimationClip);
    v("autoSelectedInputField", autoSelectedInputField);
}

void LVLTheEndComputerMenu::OnEnable() {
    if (LVLTheEndComputerState* c = compState.Get())
        c->ComputerStateChanged.Subscribe([this](State s) { OnComputerStateChanged(s); }, this);
}

void LVLTheEndComputerMenu::OnDisable() {
    if (LVLTheEndComputerState* c = compState.Get()) c->ComputerStateChanged.UnsubscribeOwner(this);
}

void LVLTheEndComputerMenu::OnComputerStateChanged(State state) {
    if (state != State::Menu) return;
    ShowMessage("");
    if (eng::SceneObject* m = menu.Get()) m->SetActive(true);
}

bool LVLTheEndComputerMenu::IsOpen() const {
    const eng::SceneObject* m = menu.Get();
    return m && m->activeInHierarchy();
}

void LVLTheEndComputerMenu::Update() {
    // Escape also serves the pause menu: it closes this menu only while it is open and the pause menu is not
    // above it, so that a press elsewhere neither plays the closing sound nor puts a far-off computer into
    // Highlight, and the pause menu (which reads keys after every Update) does not open with the same press.
    if (eng::Input::GetKeyDown(eng::Key::Escape) && IsOpen() && !PauseMenu::AnyOpen() &&
        eng::Input::UseKeyDown(eng::Key::Escape))
        CloseMenu();
    if (!CodeScreenShows() || PauseMenu::AnyOpen()) return;
    if (eng::Input::GetKeyDown(eng::Key::Enter) || eng::Input::GetKeyDown(eng::Key::KeypadEnter)) {
        SubmitEntry();
        return;
    }
    // Before the fields' own Update (they are below this object), so a digit typed now lands in this frame.
    if (!eng::InputField::Focused()) FocusField(FirstEmptyField());
}

bool LVLTheEndComputerMenu::CodeScreenShows() const {
    const eng::SceneObject* p = passwordMenu.Get();
    return IsOpen() && p && p->activeInHierarchy();
}

eng::InputField* LVLTheEndComputerMenu::FirstEmptyField() const {
    for (const auto& f : numberInputs)
        if (f && f->text.empty()) return f.Get();
    return numberInputs.empty() ? nullptr : numberInputs.front().Get();
}

void LVLTheEndComputerMenu::FocusField(eng::InputField* field) {
    if (!field) return;
    const bool had = field->isFocused();
    field->ActivateInputField();
    field->Select();
    // A field that already had the focus announces no new selection, so nothing would clear the flag.
    if (!had && field->isFocused()) autoSelectedInputField = true;
}

void LVLTheEndComputerMenu::ShowMessage(const std::string& text) {
    eng::Text* t = entryMessage.Get();
    if (!t) return;
    t->text = text;
    t->gameObject()->SetActive(!text.empty());
}

void LVLTheEndComputerMenu::Play(const std::string& sound, bool oneShot) {
    AudioManager* am = eng::FindObjectOfType<AudioManager>();
    if (!am) return;
    if (oneShot)
        am->PlayOneShot(sound);
    else
        am->Play(sound);
}

void LVLTheEndComputerMenu::CloseMenu() {
    if (eng::SceneObject* m = menu.Get()) m->SetActive(false);
    Play("LVLTheEnd_Computer_Menu_Out");
    if (LVLTheEndComputerState* c = compState.Get()) c->ChangeCurrentState(State::Highlight);
}

void LVLTheEndComputerMenu::InputFieldSelected() {
    if (autoSelectedInputField) {
        autoSelectedInputField = false;
        return;
    }
    Play("LVLTheEnd_Code_Select");
}

void LVLTheEndComputerMenu::ChangeCurrentEntry(int digitToReplace) {
    Play("LVLTheEnd_Code_Type", true);
    const int n = int(numberInputs.size());
    if (digitToReplace < 1 || digitToReplace > n) return;
    eng::InputField* field = numberInputs[size_t(digitToReplace - 1)].Get();
    if (!field || field->text.empty()) return;  // a deletion keeps the focus where it is
    ShowMessage("");
    FocusField(numberInputs[size_t(digitToReplace < n ? digitToReplace : 0)].Get());
}

bool LVLTheEndComputerMenu::ReadEntry(const std::vector<std::string>& digits, int& out) {
    std::string joined;
    for (const std::string& d : digits) joined += d;
    if (joined.empty()) return false;
    int value = 0;
    const char* end = joined.data() + joined.size();
    auto [ptr, ec] = std::from_chars(joined.data(), end, value);
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

void LVLTheEndComputerMenu::SubmitEntry() {
    Play("LVLTheEnd_Computer_Menu_Select");
    std::vector<std::string> digits;
    for (const auto& f : numberInputs) digits.push_back(f ? f->text : std::string());
    int entry = 0;
    if (!ReadEntry(digits, entry)) {
        // Every field empty: nothing to check; the player is told what is missing.
        ShowMessage(incompleteCodeText);
        FocusField(FirstEmptyField());
        return;
    }
    currentEntry = entry;
    if (currentEntry == LVLTheEndPasswordGenerator::Run().password) {
        Play("LVLTheEnd_Computer_Code_Correct");
        ShowMessage("");
        OpenH97Menu();
    } else {
        Play("LVLTheEnd_Computer_Code_Wrong");
        // The fields empty and the first takes the focus, so the code is typed again from its start (kept
        // digits would swallow a retyped equal digit: it changes nothing, so the focus would not move on).
        ShowMessage(wrongCodeText);
        for (const auto& f : numberInputs)
            if (f) f->SetTextWithoutNotify("");
        FocusField(FirstEmptyField());
    }
}

void LVLTheEndComputerMenu::OpenH97Menu() {
    if (eng::SceneObject* p = passwordMenu.Get()) p->SetActive(false);
    if (eng::SceneObject* h = h97menu.Get()) h->SetActive(true);
}

void LVLTheEndComputerMenu::GoToNextLevel() {
    if (eng::SceneObject* h = h97menu.Get()) h->SetActive(false);
    Play("LVLTheEnd_Computer_RunH97");
    if (eng::SceneObject* b = backButton.Get()) b->SetActive(false);
    StartCoroutine(NextLevelCoroutine(nextLevelAnimationClip ? nextLevelAnimationClip->length : 0));
}

eng::Task LVLTheEndComputerMenu::NextLevelCoroutine(float transitionDelay) {
    if (eng::AudioSource* s = nextLevelSFX.Get()) s->Play();
    if (eng::Animator* a = nextLevelAnimator.Get()) a->SetTrigger("Level Transition");
    co_await eng::WaitForSeconds(transitionDelay);
    eng::Scene* active = eng::Scenes().GetActiveScene();
    if (!active) co_return;
    eng::RunReport::Get().SetEndedBy("computer");
    if (SceneLoader* loader = eng::FindObjectOfType<SceneLoader>()) {
        loader->LoadScene(active->buildIndex + 1);
    } else {
        eng::Log::Error(
            "LVLTheEndComputerMenu: the level has no SceneLoader; loading the next scene directly", this);
        eng::Scenes().LoadScene(active->buildIndex + 1, eng::LoadSceneMode::Single);
    }
}

}  // namespace game
