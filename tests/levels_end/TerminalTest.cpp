// The End's terminal: the code drawn at start, the computer's states and their announcement, opening by key,
// click or tap (not while steering diagonally), the graphics with the joystick gone while the menu is open,
// and the menu's digit fields, code check and way to the next level.
#include "LevelsEndFixture.h"
#include "levels/theend/LVLTheEndComputerMenu.h"
#include "levels/theend/LVLTheEndComputerState.h"
#include "levels/theend/LVLTheEndComputerStateGraphics.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace endtest;
using State = game::LVLTheEndComputerState::ComputerState;

namespace {

// Tests the terminal in three layers, each building on the one before. The first two tests call
// the code's drawing and reading directly, with no world. The next fixture adds a computer, a
// player and a joystick, where entering, leaving, a key or a tap changes the computer's state and
// a later frame announces it to the graphics. The last fixture adds the menu, which opens on that
// announcement, takes typed digits through the fields' callbacks and checks them against a code
// fixed at 4821. Sounds are let die away before a step whose own sounds are checked.
TEST(LevelsTheEndCode, AlwaysFourDigitsNeverStartingWithZeroNorAllNines) {
    // A fixed seed repeats the same draws on every run, so the checks near the ends of the range
    // cannot fail by chance.
    eng::Random::InitState(11);
    int lo = 100000, hi = -1;
    for (int i = 0; i < 50000; ++i) {
        const int code = game::LVLTheEndPasswordGenerator::DrawPassword();
        lo = std::min(lo, code);
        hi = std::max(hi, code);
    }
    EXPECT_GE(lo, 1000);
    EXPECT_LE(hi, 9998);
    // Of the 8999 codes from 1000 to 9998, at least one of the ten lowest and one of the ten
    // highest must turn up. With 50000 even draws each group of ten would come up about 55 times.
    EXPECT_LT(lo, 1010) << "the whole range is drawn";
    EXPECT_GT(hi, 9988);
}

// The fields are read as one joined number, and an empty field adds nothing: an empty one, 4, 8
// and another empty one give 48. Reading fails when all are empty, when a field holds a letter,
// and when the number exceeds int, as eleven nines do.
TEST(LevelsTheEndCode, EntriesReadAsDecimalWholeNumbers) {
    struct Case {
        std::vector<std::string> fields;
        bool reads;
        int value;
    } cases[] = {
        {{"0", "4", "8", "2"}, true, 482},  // leading zeros vanish
        {{"1", "2", "3", "4"}, true, 1234},
        {{"9", "9", "9", "8"}, true, 9998},
        {{"", "4", "8", ""}, true, 48},
        {{"", "", "", ""}, false, 0},
        {{"1", "x", "3", "4"}, false, 0},
        {{"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"}, false, 0},  // does not fit
    };
    for (const Case& c : cases) {
        // None of the cases expects -7, so a reading that returned true without writing a value
        // would be caught.
        int v = -7;
        EXPECT_EQ(game::LVLTheEndComputerMenu::ReadEntry(c.fields, v), c.reads) << c.value;
        if (c.reads) {
            EXPECT_EQ(v, c.value);
        }
    }
}

class LevelsTheEndTerminal : public LevelsEndTest {
protected:
    // The computer's trigger box covers x from 2 to 4 and y from 1 to 3, and the player starts
    // well outside it. The object is switched on only after its graphics have their sprites and
    // label.
    void SetUp() override {
        LevelsEndTest::SetUp();
        cam = MakeCamera();
        MakeAudioManager();
        // Both sprites are 2 by 2 pixels of four bytes each and look alike; the tests tell them
        // apart by address. The fixture owns them, while the graphics get plain pointers.
        regular = eng::Sprite::FromPixels(2, 2, std::vector<uint8_t>(16, 255), "computer");
        outline = eng::Sprite::FromPixels(2, 2, std::vector<uint8_t>(16, 255), "computer_highlight");

        // Nothing here hands the joystick to the graphics, which are still expected to hide it, so
        // it exists before the computer is switched on.
        joystick = world.CreateObject("Joystick")->AddComponent<eng::OnScreenJoystick>();

        SceneObject* pc = world.CreateObject("Computer");
        pc->SetActive(false);
        pc->SetPosition({3, 2});
        sr = pc->AddComponent<eng::SpriteRenderer>();
        sr->sprite = regular.get();
        auto* box = pc->AddComponent<eng::BoxCollider2D>();
        box->size = {2, 2};
        box->isTrigger = true;
        computer = pc->AddComponent<game::LVLTheEndComputerState>();
        gfx = pc->AddComponent<game::LVLTheEndComputerStateGraphics>();
        gfx->sr = sr;
        gfx->regularSprite = regular.get();
        gfx->outlineSprite = outline.get();
        SceneObject* label = world.CreateObject("Instructions", pc);
        label->SetActive(false);
        gfx->instructionsText = label->AddComponent<eng::Text>();
        pc->SetActive(true);

        // Subscribed before the first frame, so the list would also catch an announcement of the
        // starting state; the tests expect none.
        computer->ComputerStateChanged.Subscribe([this](State s) { announced.push_back(s); });
        MakePlayer({-10, 0});
        Step();
    }
    // Puts the player in the middle of the trigger box and steps a frame for the overlap to be
    // noticed. That changes the state; a test that checks the announcement steps once more.
    void Enter() {
        Teleport(player, {3, 2});
        Step();
    }
    void Leave() {
        Teleport(player, {-10, 0});
        Step();
    }
    // A press and release of the mouse at the computer's place on the screen (or at `world`).
    void TapAt(Vec2 worldPoint, int pointer = eng::kMousePointerId) {
        const eng::Vec3 s = cam->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
        eng::Input::InjectPointer(pointer, eng::TouchPhase::Began, s.xy());
        Step();
        eng::Input::InjectPointer(pointer, eng::TouchPhase::Ended, s.xy());
        Step();
    }
    // Hands over the announcements since the last call and clears the list.
    std::vector<State> Announced() { return std::exchange(announced, {}); }

    eng::Camera* cam = nullptr;
    std::unique_ptr<eng::Sprite> regular, outline;
    eng::OnScreenJoystick* joystick = nullptr;
    eng::SpriteRenderer* sr = nullptr;
    game::LVLTheEndComputerState* computer = nullptr;
    game::LVLTheEndComputerStateGraphics* gfx = nullptr;
    std::vector<State> announced;
};

TEST_F(LevelsTheEndTerminal, TheStateFollowsThePlayerAndIsAnnouncedOnceAFrame) {
    EXPECT_TRUE(Announced().empty());
    Enter();
    EXPECT_EQ(computer->CurrentState(), State::Highlight);
    Step();
    EXPECT_EQ(Announced(), std::vector<State>{State::Highlight});
    Leave();
    Step();
    EXPECT_EQ(Announced(), std::vector<State>{State::Idle});

    // In and out within one frame: the state ends where it began.
    auto* col = player->GetComponent<eng::Collider2D>();
    // The trigger handlers are called directly to fit entering and leaving into one frame. The
    // state goes to Highlight and back to Idle, and because Idle was announced last, there is
    // nothing new to tell.
    computer->OnTriggerEnter2D(col);
    computer->OnTriggerExit2D(col);
    Step();
    EXPECT_TRUE(Announced().empty());

    // Several changes in one frame: one announcement, of the last.
    computer->ChangeCurrentState(State::Menu);
    computer->ChangeCurrentState(State::Highlight);
    Step();
    EXPECT_EQ(Announced(), std::vector<State>{State::Highlight});

    // Others do not count.
    SceneObject* other = MakeWalker("Walker", {-20, 0});
    computer->ChangeCurrentState(State::Idle);
    Step();
    Announced();
    Teleport(other, {3, 2});
    Step(2);
    EXPECT_EQ(computer->CurrentState(), State::Idle);
}

struct OpenCase {
    const char* name;
    Vec2 stick;
    bool opens;
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelsTheEndTerminalOpening : public LevelsTheEndTerminal,
                                    public ::testing::WithParamInterface<OpenCase> {};

TEST_P(LevelsTheEndTerminalOpening, ATapOpensUnlessThePlayerSteersDiagonally) {
    const OpenCase& c = GetParam();
    Enter();
    Step();
    // The case with a zero stick never touches the joystick, which covers a player who has not
    // used it at all.
    if (c.stick != Vec2(0, 0)) joystick->SetBotInput(c.stick);
    TapAt({3.5f, 2.5f});
    EXPECT_EQ(computer->CurrentState(), c.opens ? State::Menu : State::Highlight);
}

INSTANTIATE_TEST_SUITE_P(Sticks, LevelsTheEndTerminalOpening,
                         ::testing::Values(OpenCase{"still", {0, 0}, true}, OpenCase{"right", {1, 0}, true},
                                           OpenCase{"down", {0, -1}, true},
                                           OpenCase{"up and a hair right", {0.005f, 0.9f}, true},
                                           OpenCase{"diagonal", {0.7071f, 0.7071f}, false},
                                           OpenCase{"mostly left, a little up", {-0.6f, 0.05f}, false}));

TEST_F(LevelsTheEndTerminal, OpensByKeyClickOrTouchOnItOnlyWhileHighlighted) {
    eng::Input::InjectKeyDown(eng::Key::E);
    Step();
    EXPECT_EQ(computer->CurrentState(), State::Idle) << "not from afar";
    // The key is released before the player walks up, so a key still held down cannot open the
    // menu on arrival.
    eng::Input::InjectKeyUp(eng::Key::E);
    Enter();
    TapAt({8, 2});
    EXPECT_EQ(computer->CurrentState(), State::Highlight) << "a tap beside it";
    // The point (2.2, 1.2) is just inside the lower left corner of the box, and pointer 3 stands
    // for a finger instead of the mouse.
    TapAt({2.2f, 1.2f}, 3);
    EXPECT_EQ(computer->CurrentState(), State::Menu) << "a finger on it";
    // Sets the state back by hand, so the key can be tried from the highlighted state too.
    computer->ChangeCurrentState(State::Highlight);
    Step();
    eng::Input::InjectKeyDown(eng::Key::E);
    Step();
    EXPECT_EQ(computer->CurrentState(), State::Menu);
}

// The rows run in order on one computer, and each state differs from the one before it, since a
// repeated state would not be announced. Highlight is reached both from Idle and from Menu and
// must look and sound the same.
TEST_F(LevelsTheEndTerminal, GraphicsShowEachStateAndHideTheJoystickWhileTheMenuIsOpen) {
    SceneObject* label = gfx->instructionsText->gameObject();
    EXPECT_EQ(gfx->instructionsText->text, "Tap To Interact");
    struct Case {
        State state;
        const eng::Sprite* sprite;
        bool label, joystick;
        std::vector<std::string> sounds;
    } cases[] = {
        {State::Highlight, outline.get(), true, true, {"LVLTheEnd_Computer_Menu_Highlight"}},
        {State::Menu, outline.get(), true, false, {"LVLTheEnd_Computer_Menu_In"}},
        {State::Highlight, outline.get(), true, true, {"LVLTheEnd_Computer_Menu_Highlight"}},
        {State::Menu, outline.get(), true, false, {"LVLTheEnd_Computer_Menu_In"}},
        {State::Idle, regular.get(), false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        LetSoundsEnd();
        computer->ChangeCurrentState(c.state);
        Step();
        EXPECT_EQ(sr->sprite, c.sprite);
        EXPECT_EQ(label->activeSelf(), c.label);
        EXPECT_EQ(joystick->gameObject()->activeSelf(), c.joystick);
        EXPECT_EQ(Sounding(), c.sounds);
    }
}

// The menu, built as the level builds it: screens under an always-active object, four digit fields.
class LevelsTheEndMenu : public LevelsTheEndTerminal {
protected:
    // Everything under the UI object is wired while it is inactive. At the end the player walks up
    // and the state is set to Menu, so each test begins with the menu open, its first field
    // focused and no sound left over.
    void SetUp() override {
        LevelsTheEndTerminal::SetUp();
        // Replaces the drawn code with a known one, so the tests can type both right and wrong
        // entries.
        game::LVLTheEndPasswordGenerator::Run().password = 4821;
        controller = std::make_unique<eng::AnimatorController>();
        eng::AnimatorController::Parameter t;
        t.name = "Level Transition";
        t.kind = eng::AnimatorController::ParamKind::Trigger;
        controller->parameters.push_back(t);
        eng::AnimatorController::State s;
        s.name = "Clear";
        controller->states.push_back(s);
        // The wait before the next scene loads is measured against this length.
        clip.length = 1.5f;

        SceneObject* ui = world.CreateObject("Computer UI");
        ui->SetActive(false);
        menu = ui->AddComponent<game::LVLTheEndComputerMenu>();
        menu->compState = computer;
        // The screens are a child of the object that carries the menu component, so hiding them
        // leaves the component running and able to hear the next announcement.
        menu->menu = world.CreateObject("Menu", ui);
        menu->menu->SetActive(false);
        menu->passwordMenu = world.CreateObject("Password", menu->menu.Get());
        menu->h97menu = world.CreateObject("H97", menu->menu.Get());
        menu->h97menu->SetActive(false);
        menu->backButton = world.CreateObject("Back", menu->menu.Get());
        for (int k = 1; k <= 4; ++k) {
            auto* f = world.CreateObject("Digit " + std::to_string(k), menu->passwordMenu.Get())
                          ->AddComponent<eng::InputField>();
            // Callbacks pass the field's number from 1 to 4, while numberInputs counts from 0;
            // Field() makes the same shift. Selecting a field fires onSelect whether the player or
            // the menu did it, and the menu has to tell the two apart.
            f->onValueChanged.Subscribe([this, k](const std::string&) { menu->ChangeCurrentEntry(k); });
            f->onSelect.Subscribe([this](const std::string&) { menu->InputFieldSelected(); });
            menu->numberInputs.emplace_back(f);
        }
        SceneObject* transition = world.CreateObject("Transition", ui);
        animator = transition->AddComponent<eng::Animator>();
        animator->controller = controller.get();
        menu->nextLevelAnimator = animator;
        sfx = transition->AddComponent<eng::AudioSource>();
        sfx->playOnAwake = false;
        sfx->clip = Clip(3);
        menu->nextLevelSFX = sfx;
        menu->nextLevelAnimationClip = &clip;
        ui->SetActive(true);

        Enter();
        computer->ChangeCurrentState(State::Menu);
        Step();
        LetSoundsEnd();
    }
    eng::InputField* Field(int k) { return menu->numberInputs[size_t(k - 1)].Get(); }
    // Gives the number of the focused field, or 0 when none has the focus.
    int FocusedField() {
        for (int k = 1; k <= 4; ++k)
            if (Field(k)->isFocused()) return k;
        return 0;
    }
    // Sends the digit as text input, not as a key press, and steps one frame for the focused field
    // or the menu to take it.
    void Type(const std::string& digit) {
        eng::Input::InjectText(digit);
        Step();
    }
    // Press and release take a frame each, so the same key can be pressed again right after.
    void Press(eng::Key k) {
        eng::Input::InjectKeyDown(k);
        Step();
        eng::Input::InjectKeyUp(k);
        Step();
    }
    // Sets the fields without firing onValueChanged, so there is no typing sound and the focus
    // does not move. Callers use a space for an empty field. The code should have four characters:
    // with fewer than three, substr() would throw.
    void Fill(const std::string& code) {
        for (int k = 1; k <= 4; ++k) Field(k)->SetTextWithoutNotify(code.substr(size_t(k - 1), 1));
    }

    std::unique_ptr<eng::AnimatorController> controller;
    eng::AnimationClip clip;
    game::LVLTheEndComputerMenu* menu = nullptr;
    eng::Animator* animator = nullptr;
    eng::AudioSource* sfx = nullptr;
};

// Escape closes the screens and puts the state back to Highlight in the same frame, but the
// highlight sound follows a frame later, with the announcement.
TEST_F(LevelsTheEndMenu, OpensOnTheAnnouncedMenuAndClosesWithEscape) {
    EXPECT_TRUE(menu->menu->activeSelf());
    EXPECT_TRUE(menu->IsOpen());
    eng::Input::InjectKeyDown(eng::Key::Escape);
    Step();
    EXPECT_FALSE(menu->menu->activeSelf());
    EXPECT_EQ(Sounding(), std::vector<std::string>{"LVLTheEnd_Computer_Menu_Out"});
    EXPECT_EQ(computer->CurrentState(), State::Highlight);
    Step();
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"LVLTheEnd_Computer_Menu_Highlight"}));
    EXPECT_TRUE(joystick->gameObject()->activeSelf());

    // Escape with the menu closed (the pause menu's key) leaves the computer alone.
    eng::Input::InjectKeyUp(eng::Key::Escape);
    // With the player gone the computer is Idle. Were Escape handled while the menu is closed, the
    // state would jump to Highlight and the closing sound would play.
    Leave();
    Step(2);
    LetSoundsEnd();
    eng::Input::InjectKeyDown(eng::Key::Escape);
    Step(2);
    EXPECT_EQ(computer->CurrentState(), State::Idle);
    EXPECT_TRUE(Sounding().empty());
}

// Starting from field 2, the digits go into 2, 3, 4, 1 and 2 again. The last one, 7, finds the 4
// typed earlier and must replace it, not be added to it.
TEST_F(LevelsTheEndMenu, ATypedDigitMovesTheFocusToTheNextFieldAndWraps) {
    ASSERT_EQ(FocusedField(), 1) << "the menu readies the first field itself";
    Field(2)->Select();
    Step();
    EXPECT_EQ(Sounding(), std::vector<std::string>{"LVLTheEnd_Code_Select"}) << "the player's own selection";
    struct Case {
        const char* digit;
        int typedInto, focusAfter;
    } cases[] = {{"4", 2, 3}, {"8", 3, 4}, {"2", 4, 1}, {"1", 1, 2}, {"7", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        LetSoundsEnd();
        ASSERT_EQ(FocusedField(), c.typedInto);
        Type(c.digit);
        EXPECT_EQ(Field(c.typedInto)->text, c.digit);
        EXPECT_EQ(FocusedField(), c.focusAfter);
        EXPECT_EQ(Sounding(), std::vector<std::string>{"LVLTheEnd_Code_Type"})
            << "no selection sound for the move";
        // The flag marks a selection made by the menu itself. Left set, it would silence the
        // player's next own selection.
        EXPECT_FALSE(menu->autoSelectedInputField);
    }
}

// The target is the first gap, not the place after the last digit: with 4, 8, a gap and 1, the 7
// goes into field 3. When all four are full, typing starts over at field 1 and replaces its digit.
TEST_F(LevelsTheEndMenu, TypedDigitsGoToTheFirstEmptyFieldWithoutAClick) {
    struct Case {
        const char* before;  // the fields' digits, a space for an empty one
        int into;
    } cases[] = {{"    ", 1}, {"4   ", 2}, {"48 1", 3}, {"4821", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        for (int k = 1; k <= 4; ++k) Field(k)->SetTextWithoutNotify(std::string(1, c.before[k - 1]));
        // Takes the focus away first, so the menu itself has to choose the field.
        if (eng::InputField* f = eng::InputField::Focused()) f->DeactivateInputField();  // a press elsewhere
        LetSoundsEnd();
        Type("7");
        EXPECT_EQ(Field(c.into)->text, "7");
        EXPECT_EQ(Sounding(), std::vector<std::string>{"LVLTheEnd_Code_Type"}) << "no selection sound";
    }
}

TEST_F(LevelsTheEndMenu, AWrongCodeSaysSoAndTheNextDigitsTypeItAgain) {
    auto* message = world.CreateObject("Message", menu->passwordMenu.Get())->AddComponent<eng::Text>();
    message->gameObject()->SetActive(false);
    // The other tests in this fixture leave entryMessage unset and still submit entries, so the
    // menu must work with and without it.
    menu->entryMessage = message;
    struct Case {
        const char* typed;
        const char* shown;  // empty: the message is hidden
    } cases[] = {{"4812", "ACCESS DENIED - WRONG CODE"}, {"", "ENTER ALL FOUR DIGITS"}};
    // The first row types the right digits with the last two swapped; the second types nothing,
    // which must bring up a different message. Both leave empty fields and the focus on field 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Fill("    ");
        if (eng::InputField* f = eng::InputField::Focused()) f->DeactivateInputField();
        Step();
        for (const char* d = c.typed; *d; ++d) Type(std::string(1, *d));
        LetSoundsEnd();
        Press(eng::Key::Enter);  // Enter submits
        EXPECT_TRUE(message->gameObject()->activeSelf());
        EXPECT_EQ(message->text, c.shown);
        EXPECT_EQ(FocusedField(), 1);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(Field(k)->text, "") << "emptied for the next try";
        EXPECT_TRUE(menu->passwordMenu->activeSelf());
    }
    // Typing again starts from the first field, and the message goes with the first digit.
    Type("4");
    EXPECT_FALSE(message->gameObject()->activeSelf());
    // The first digit moved the focus on, so the other three land in fields 2 to 4 with no field
    // selected by hand.
    for (const char* d : {"8", "2", "1"}) Type(d);
    EXPECT_EQ(std::string(Field(1)->text + Field(2)->text + Field(3)->text + Field(4)->text), "4821");
    menu->SubmitEntry();
    EXPECT_TRUE(menu->h97menu->activeSelf());
    EXPECT_FALSE(message->gameObject()->activeSelf());
}

// Deleting also changes the field's value, so it takes the same callback as typing; an emptied
// field must not pass the focus on.
TEST_F(LevelsTheEndMenu, DeletingADigitPlaysTheTypingSoundAndKeepsTheFocus) {
    Field(2)->SetTextWithoutNotify("5");
    Field(2)->Select();
    Step();
    LetSoundsEnd();
    eng::Input::InjectKeyDown(eng::Key::Backspace);
    Step();
    EXPECT_EQ(Field(2)->text, "");
    EXPECT_EQ(FocusedField(), 2);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"LVLTheEnd_Code_Type"});
}

// The rows depend on their order: the empty entry is not read, so currentEntry must still hold
// 4812 from the row before. An entry of 0482 is compared as 482, its leading zero lost.
TEST_F(LevelsTheEndMenu, SubmittingChecksTheEntryAgainstTheCode) {
    struct Case {
        const char* digits;
        int entry;
        const char* verdict;  // empty: no verdict sound
    } cases[] = {
        {"0482", 482, "LVLTheEnd_Computer_Code_Wrong"},
        {"4812", 4812, "LVLTheEnd_Computer_Code_Wrong"},
        {"    ", 4812, ""},  // every field empty: the entry stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        LetSoundsEnd();
        Fill(c.digits);
        menu->SubmitEntry();
        EXPECT_EQ(menu->currentEntry, c.entry);
        std::vector<std::string> expected{"LVLTheEnd_Computer_Menu_Select"};
        // The selection sound comes first and the verdict second, the order in which the menu
        // starts them.
        if (*c.verdict) expected.insert(expected.begin() + 1, c.verdict);
        EXPECT_EQ(Sounding(), expected);
        EXPECT_TRUE(menu->passwordMenu->activeSelf());
        EXPECT_FALSE(menu->h97menu->activeSelf());
    }

    LetSoundsEnd();
    Fill("4821");
    menu->SubmitEntry();
    EXPECT_EQ(menu->currentEntry, 4821);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"LVLTheEnd_Computer_Menu_Select",
                                                    "LVLTheEnd_Computer_Code_Correct"}));
    EXPECT_FALSE(menu->passwordMenu->activeSelf());
    EXPECT_TRUE(menu->h97menu->activeSelf());
}

TEST_F(LevelsTheEndMenu, TheProgramPlaysTheTransitionThenLoadsTheNextScene) {
    Fill("4821");
    menu->SubmitEntry();
    LetSoundsEnd();
    menu->GoToNextLevel();
    EXPECT_FALSE(menu->h97menu->activeSelf());
    EXPECT_FALSE(menu->backButton->activeSelf());
    EXPECT_EQ(Sounding(), std::vector<std::string>{"LVLTheEnd_Computer_RunH97"});
    EXPECT_TRUE(sfx->isPlaying());
    // The controller has a single state and no transitions, so nothing in it uses up the trigger
    // and it can still be read as set.
    EXPECT_TRUE(animator->GetBool("Level Transition"));

    // The clip lasts 1.5 seconds: after 1.25 the old scene must still be active, and after 1.75
    // the next build index must be loaded.
    StepSeconds(1.25f);
    EXPECT_EQ(world.Scenes().GetActiveScene()->buildIndex, 8) << "the load waits for the clip";
    StepSeconds(0.5f);
    ASSERT_NE(world.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(world.Scenes().GetActiveScene()->buildIndex, 9);
}

}  // namespace
