#include "game/AutoplayGoals.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "flow/EndingMenu.h"
#include "flow/EndingTrigger.h"
#include "game/Autoplay.h"
#include "levels/theend/LVLTheEndComputerMenu.h"
#include "levels/theend/LVLTheEndComputerState.h"
#include "levels/theend/LVLTheEndNote.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "player/PlayerMovement.h"

namespace game {
using namespace eng;

namespace {
constexpr int kLevelGoalPriority = 50;  // above items: these goals finish the level

// What the bot has learnt in the current scene; forgotten when another scene is loaded.
struct EndState {
    uint64_t scene = 0;
    std::map<int, char> digits;  // note number -> digit read
    int typed = 0;
    int waitFrames = 0;
    bool keyDown = false;
    bool submitted = false;
    bool ran = false;
};
EndState& State() {
    static EndState s;
    Scene* active = World::Current() ? World::Current()->Scenes().GetActiveScene() : nullptr;
    uint64_t h = active ? active->handle : 0;
    if (s.scene != h) {
        s = EndState{};
        s.scene = h;
    }
    return s;
}

bool InScene(const char* name) {
    Scene* s = World::Current()->Scenes().GetActiveScene();
    return s && s->name == name;
}

// The End: notes first, then the computer and its menu.
std::optional<Vec2> TheEndGoal(AutoplayBot& bot) {
    if (!InScene("The End")) return std::nullopt;
    auto& st = State();
    SceneObject* player = bot.Player();
    if (!player) return std::nullopt;
    Vec2 here = player->position().xy();

    // A note shows its text while the player stands on it: read it there. Of the notes it has seen, the
    // nearest one not yet read (roaming finds the others).
    const AutoplaySenses& senses = bot.Senses();
    std::vector<LVLTheEndNote*> notes = FindObjectsOfType<LVLTheEndNote>();
    std::sort(notes.begin(), notes.end(), [](auto* a, auto* b) { return a->noteNumber < b->noteNumber; });
    std::optional<Vec2> nextNote;
    for (auto* n : notes) {
        if (st.digits.count(n->noteNumber) || !senses.Noticed(n->gameObject())) continue;
        Vec2 at = n->gameObject()->position().xy();
        if (Vec2::Distance(here, at) < 0.5f) {
            std::string text = n->NoteText();  // "A-4"
            if (!text.empty() && std::isdigit(static_cast<unsigned char>(text.back())))
                st.digits[n->noteNumber] = text.back();
            continue;
        }
        if (!nextNote || Vec2::Distance(here, at) < Vec2::Distance(here, *nextNote)) nextNote = at;
    }
    if (nextNote) return nextNote;
    if (st.digits.size() < 4) return std::nullopt;

    auto* computer = FindObjectOfType<LVLTheEndComputerState>();
    auto* menu = FindObjectOfType<LVLTheEndComputerMenu>(true);
    if (!computer || !menu || !senses.Noticed(computer->gameObject())) return std::nullopt;
    Vec2 desk = computer->gameObject()->position().xy() + Vec2{0, -2};
    if (st.waitFrames > 0) {
        --st.waitFrames;
        return here;
    }
    if (st.keyDown) {
        Input::InjectKeyUp(Key::E);
        st.keyDown = false;
        st.waitFrames = 2;
        return here;
    }
    if (!menu->IsOpen()) {
        if (computer->CurrentState() == LVLTheEndComputerState::ComputerState::Highlight &&
            Vec2::Distance(here, desk) < 1.5f) {
            Input::InjectKeyDown(Key::E);
            st.keyDown = true;
            return here;
        }
        return desk;
    }
    // The menu is open: type the digits one a frame, submit, run the program.
    std::string code;
    for (auto& [number, d] : st.digits) code += d;
    if (st.typed == 0 && !menu->numberInputs.empty() && menu->numberInputs[0])
        menu->numberInputs[0]->Select();
    if (st.typed < int(code.size())) {
        Input::InjectText(std::string(1, code[size_t(st.typed)]));
        ++st.typed;
        st.waitFrames = 1;
        return here;
    }
    auto click = [](SceneObject* panel, const char* name) {
        SceneObject* b = panel ? panel->Find(name) : nullptr;
        Button* button = b ? b->GetComponent<Button>() : nullptr;
        if (button) button->Click();
        return button != nullptr;
    };
    if (!st.submitted) {
        st.submitted = click(menu->passwordMenu.Get(), "Submit");
        st.waitFrames = 2;
    } else if (!st.ran && menu->h97menu && menu->h97menu->activeSelf()) {
        st.ran = click(menu->h97menu.Get(), "Run");
    } else if (!st.ran && st.waitFrames == 0) {
        // A wrong entry: clear and type again.
        st.typed = 0;
        st.submitted = false;
    }
    return here;
}

int restartsLeft = 0;

// Scenes without a maze (the ending) have no use for the explorer: walk straight into the ending's trigger,
// then, while play-throughs are left, press the ending menu's Restart (and sit through its advert).
class AutoplayWalker : public Behaviour {
public:
    void Update() override {
        if (restartsLeft > 0 && !pressed_) {
            auto* menu = FindObjectOfType<EndingMenu>();
            SceneObject* b = menu ? menu->gameObject()->Find("Restart") : nullptr;
            Button* button = b ? b->GetComponent<Button>() : nullptr;
            if (button && button->interactable && b->activeInHierarchy()) {
                button->Click();
                pressed_ = true;
                --restartsLeft;
            }
        }
        auto* joystick = FindObjectOfType<OnScreenJoystick>(true);
        auto* player = FindObjectOfType<PlayerMovement>();
        auto* trigger = FindObjectOfType<EndingTrigger>();
        if (!joystick || !player) return;
        if (!player->joystick) player->joystick = joystick;
        if (!trigger || EndingTrigger::HasActivatedTrigger()) {
            joystick->SetBotInput({0, 0});
            return;
        }
        Vec2 d = trigger->gameObject()->position().xy() - player->gameObject()->position().xy();
        joystick->SetBotInput(d.Magnitude() > 0.2f ? d.Normalized() : Vec2{0, 0});
    }

private:
    bool pressed_ = false;
};
}  // namespace

void SetAutoplayRestarts(int n) {
    restartsLeft = std::max(0, n);
}

void AttachAutoplayWalker(World& world) {
    Scene* s = world.Scenes().GetActiveScene();
    if (s) world.CreateObject("Autoplay", nullptr, s)->AddComponent<AutoplayWalker>();
}

void RegisterAutoplayLevelGoals() {
    static bool done = false;
    if (done) return;
    done = true;
    AutoplayBot::AddGoal({"the end", kLevelGoalPriority, TheEndGoal});
    // What The End's goal looks for, noticed once the cone lights it.
    AutoplaySenses::AddThings([](std::vector<SceneObject*>& out) {
        if (!InScene("The End")) return;
        for (auto* n : FindObjectsOfType<LVLTheEndNote>()) out.push_back(n->gameObject());
        if (auto* computer = FindObjectOfType<LVLTheEndComputerState>())
            out.push_back(computer->gameObject());
    });
}

}  // namespace game
