/*
 * Loads small UI scenes from JSON, feeds them injected pointer, text and key input, and checks the
 * rects, events, errors and overlay drawing that result. At writes the rect component, Scene wraps
 * the elements with a receiver and a canvas, and bindings in the JSON lead back to the receiver,
 * whose record the tests compare. Injected input takes effect during Step, so a check on its
 * result follows a Step or a Tap. Screen and pointer positions count y from the bottom, while
 * overlay rects count it from the top.
 */
#include <functional>
#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

using namespace eng;

namespace {

// Records the bound calls it receives as "Method(argument)".
class Receiver : public Behaviour {
public:
    // Kept in order of arrival and added to until a test clears it, so a test that checks a later
    // phase clears it first.
    std::vector<std::string> calls;
    // Optional hook that "Changed" runs after recording. It lets a test react from inside an
    // event, as a game script would.
    std::function<void(const MethodArg&)> onChanged;
    // Non-empty text wins over the number, and no argument at all leaves the brackets empty:
    // "Take(Yellow Halls)", "Hit(-1)" and "Hit()". An argument whose text is empty is therefore
    // printed as its number.
    void Record(const std::string& m, const MethodArg& a) {
        std::ostringstream s;
        s << m << "(";
        if (a.has) {
            if (!a.text.empty())
                s << a.text;
            else
                s << a.number;
        }
        s << ")";
        calls.push_back(s.str());
    }
};

class PlatformUi : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        // The type and its methods are registered before a test loads its scene, because the JSON
        // refers to them by these names.
        auto& r = TypeRegistry::Get();
        r.Register<Receiver>("TestReceiver");
        r.RegisterMethod<Receiver>("Hit", [](Receiver& x, const MethodArg& a) { x.Record("Hit", a); });
        r.RegisterMethod<Receiver>("Take", [](Receiver& x, const MethodArg& a) { x.Record("Take", a); });
        r.RegisterMethod<Receiver>("Changed", [](Receiver& x, const MethodArg& a) {
            // Recording comes before the hook, so whatever the hook sets off appears after this
            // entry in the list.
            x.Record("Changed", a);
            if (x.onChanged) x.onChanged(a);
        });
    }
    // Looked up on each call, so it finds the receiver of the scene loaded last. It needs such a
    // scene: there is no check for a missing object.
    Receiver* rx() { return Find("Receiver")->GetComponent<Receiver>(); }
    // A canvas-level object with a rect at (x, y) from the bottom-left, w x h reference pixels.
    static std::string At(float x, float y, float w, float h) {
        // With the anchors and the pivot at zero the position is the corner itself: At(100, 100,
        // 200, 80) covers x 100 to 300 and y 100 to 180. The result is one component without a
        // trailing comma, so the caller writes the comma before the next one.
        std::ostringstream s;
        s << R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)"
          << x << ", " << y << R"(], "sizeDelta": [)" << w << ", " << h << "]}";
        return s.str();
    }
    // The receiver is object 0 and the canvas object 1, an order the expected error path relies
    // on. The id "rx" is what the bindings' "#rx" refers to. The children are pasted in as they
    // are, so several must be separated by commas.
    std::string Scene(const std::string& canvasChildren) {
        return R"({"name": "ui", "objects": [{"name": "Receiver", "id": "rx", "components": [{"type": "TestReceiver"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
               canvasChildren + "]}]}";
    }
    std::string ErrorsText() const {
        std::string all;
        for (auto& m : errors.messages) all += m + "\n";
        return all;
    }
};

TEST_F(PlatformUi, RectsFollowAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect want;
    };
    // The parent lies away from the origin and is not square, so a forgotten offset or swapped
    // axes would show in the results.
    const Rect parent{100, 50, 400, 200};
    // In the stretched case the anchors span the parent's 400 x 200, and the negative size takes
    // 20 and 40 off, which leaves 380 x 160. Centred on (300, 150), that starts at (110, 70). For
    // the top-right case the corner (500, 250) moves by -5 to (495, 245), and the size is then
    // subtracted to give (435, 215).
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {110, 70, 50, 50}},
        {"top-right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 30}, {435, 215, 60, 30}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 380, 160}},
        {"stretched across, fixed height at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 8},
         {0, 30},
         {100, 58, 400, 30}},
    };
    for (const Case& c : cases) {
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        // Place takes the parent rect as an argument, so a bare component without a scene object
        // is enough here.
        Rect r = rt.Place(parent);
        EXPECT_NEAR(r.x, c.want.x, 1e-4f) << c.name;
        EXPECT_NEAR(r.y, c.want.y, 1e-4f) << c.name;
        EXPECT_NEAR(r.w, c.want.w, 1e-4f) << c.name;
        EXPECT_NEAR(r.h, c.want.h, 1e-4f) << c.name;
    }
}

TEST_F(PlatformUi, CanvasScalesWithTheWindowHeight) {
    ASSERT_NE(LoadScene(Scene(R"({"name": "Box", "components": [)" + At(100, 100, 200, 80) + R"(],
        "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [-20, -20]}]}]})")),
              nullptr)
        << ErrorsText();
    auto* inner = Find("Inner")->GetComponent<RectTransform>();
    // Inner fills Box, which starts at 100 and is 200 wide, less 20 in total: 10 on each side
    // gives x 110 and width 180.
    Rect a = inner->ScreenRect();
    EXPECT_EQ(a.x, 110);
    EXPECT_EQ(a.w, 180);
    Screen::SetSize(2560, 1440);
    // No frame is stepped after the resize, so the rect must follow the screen size when it is
    // asked for. The height of 1440 is twice the reference 720, which doubles 110 to 220 and 180
    // to 360.
    Rect b = inner->ScreenRect();
    EXPECT_EQ(b.x, 220);
    EXPECT_EQ(b.y, 220);
    EXPECT_EQ(b.w, 360);
    Screen::SetSize(1600, 720);  // wider: the canvas grows in width, the rects keep their pixels
    EXPECT_EQ(inner->ScreenRect().x, 110);
    EXPECT_EQ(Find("Canvas")->GetComponent<Canvas>()->Size(), Vec2(1600, 720));
}

TEST_F(PlatformUi, ButtonClickCallsBoundMethodsWithTheirArguments) {
    ASSERT_NE(LoadScene(Scene(R"({"name": "Play", "components": [)" + At(100, 100, 200, 80) + R"(,
        {"type": "Image", "color": "#202020CC"},
        {"type": "Button", "onClick": [
           {"target": "#rx", "type": "TestReceiver", "method": "Hit", "argument": -1},
           {"target": "#rx", "type": "TestReceiver", "method": "Take", "argumentText": "Yellow Halls"},
           {"target": "#rx", "type": "TestReceiver", "method": "Hit"}]}]})")),
              nullptr)
        << ErrorsText();
    auto* button = Find("Play")->GetComponent<Button>();
    std::vector<std::string> order;
    // The listener notes how many bound calls have been made by the time it runs. "listener after
    // 3" thus proves that the bindings come before the subscribed listeners.
    button->onClick.Subscribe(
        [&] { order.push_back("listener after " + std::to_string(rx()->calls.size())); });
    Step();

    Tap({150, 130});
    // The third binding has no argument and a click carries no value, so the method receives an
    // empty one.
    EXPECT_EQ(rx()->calls, (std::vector<std::string>{"Hit(-1)", "Take(Yellow Halls)", "Hit()"}));
    EXPECT_EQ(order, (std::vector<std::string>{"listener after 3"}));

    struct Case {
        const char* name;
        Vec2 press, release;
        int pointer;
        bool interactable;
        bool clicks;
    };
    // The button covers x 100 to 300 and y 100 to 180. A click needs both the press and the
    // release inside it, but not at the same point: the finger moves by (5, 2) and still clicks.
    // The pointer ids cover fingers as well as the mouse.
    const Case cases[] = {
        {"finger tap", {120, 110}, {125, 112}, 4, true, true},
        {"released outside", {150, 130}, {500, 500}, kMousePointerId, true, false},
        {"pressed outside", {500, 500}, {150, 130}, kMousePointerId, true, false},
        {"not interactable", {150, 130}, {150, 130}, 2, false, false},
    };
    for (const Case& c : cases) {
        rx()->calls.clear();
        button->interactable = c.interactable;
        // Each phase gets a frame of its own, so the button sees the press, the move and the
        // release one after another.
        Input::InjectPointer(c.pointer, TouchPhase::Began, c.press);
        Step();
        Input::InjectPointer(c.pointer, TouchPhase::Moved, c.release);
        Step();
        Input::InjectPointer(c.pointer, TouchPhase::Ended, c.release);
        Step();
        // One click runs all three bindings, hence three calls or none.
        EXPECT_EQ(rx()->calls.size(), c.clicks ? 3u : 0u) << c.name;
    }
}

TEST_F(PlatformUi, UnknownMethodsAreClearErrors) {
    LogCapture quiet;
    // The misspelt method makes the whole load return null, so a wrong binding is found before
    // anyone clicks.
    EXPECT_EQ(LoadScene(Scene(R"({"name": "Play", "components": [)" + At(0, 0, 10, 10) + R"(,
        {"type": "Button", "onClick": [{"target": "#rx", "type": "TestReceiver", "method": "Hti"}]}]})")),
              nullptr);
    ASSERT_FALSE(errors.messages.empty());
    // The known methods are listed alphabetically, not in the order in which SetUp registers them.
    EXPECT_NE(ErrorsText().find(
                  "onClick[0]: TestReceiver on 'Receiver' has no method 'Hti' (it has: Changed, Hit, Take)"),
              std::string::npos)
        << ErrorsText();
    // The path counts from zero: the canvas follows the receiver, and the button follows the rect
    // component that At wrote.
    EXPECT_NE(ErrorsText().find("test.json: objects[1](Canvas).children[0](Play).components[1](Button)"),
              std::string::npos)
        << ErrorsText();

    EXPECT_EQ(LoadScene(Scene(R"({"name": "B", "components": [)" + At(0, 0, 10, 10) + R"(,
        {"type": "Button", "onClick": [{"target": "#rx", "type": "PauseMenu", "method": "Resume"}]}]})")),
              nullptr);
    EXPECT_NE(ErrorsText().find("onClick[0]: object 'Receiver' has no behaviour 'PauseMenu'"),
              std::string::npos)
        << ErrorsText();

    // Bound in code (no load-time check): reported at the first click, once, naming the button.
    ASSERT_NE(LoadScene(Scene(R"({"name": "Late", "components": [)" + At(0, 0, 100, 100) + R"(,
        {"type": "Button"}]})")),
              nullptr);
    auto* b = Find("Late")->GetComponent<Button>();
    MethodBinding bad;
    bad.target = Find("Receiver");
    bad.type = "TestReceiver";
    bad.method = "Nothing";
    b->onClick.bindings.push_back(bad);
    // Created after the loads and just before the taps, so that the count below concerns the
    // clicks alone.
    LogCapture logs;
    Step();
    Tap({50, 50});
    Tap({50, 50});
    ASSERT_EQ(logs.Count(LogLevel::Error), 1);
    EXPECT_TRUE(logs.Has(
        "UI 'Late': onClick[0]: TestReceiver on 'Receiver' has no method 'Nothing' (it has: Changed, "
        "Hit, Take)"))
        << logs.entries[0].text;
}

TEST_F(PlatformUi, TheTopmostControlTakesThePress) {
    // Written out in full because Scene makes only one canvas. Back covers 0 to 300 on both axes,
    // Front 100 to 400 and Panel 350 to 450, so each overlap has a point to tap.
    ASSERT_NE(
        LoadScene(
            R"({"name": "ui", "objects": [{"name": "Receiver", "id": "rx", "components": [{"type": "TestReceiver"}]},
      {"name": "Low", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Back", "components": [)" +
            At(0, 0, 300, 300) + R"(, {"type": "Button", "onClick": [
          {"target": "#rx", "type": "TestReceiver", "method": "Hit", "argumentText": "back"}]}]},
        {"name": "Front", "components": [)" +
            At(100, 100, 300, 300) + R"(, {"type": "Button", "onClick": [
          {"target": "#rx", "type": "TestReceiver", "method": "Hit", "argumentText": "front"}]}]}]},
      {"name": "High", "components": [{"type": "Canvas", "sortingOrder": 9}], "children": [
        {"name": "Panel", "components": [)" +
            At(350, 350, 100, 100) + R"(, {"type": "Image", "raycastTarget": true}]}]}]})"),
        nullptr)
        << ErrorsText();
    Step();
    Tap({150, 150});  // both buttons: the later one is on top
    Tap({50, 50});    // the back one only
    Tap({380, 380});  // under the higher canvas's panel
    // Three taps give two calls. The point (380, 380) lies in Front as well, but the panel's image
    // takes that press although it has nothing to call.
    EXPECT_EQ(rx()->calls, (std::vector<std::string>{"Hit(front)", "Hit(back)"}));
}

TEST_F(PlatformUi, InputFieldFocusTypingAndEvents) {
    // Makes a field 60 wide and 80 high at (x, 100). Its change event passes the fixed number
    // instead of the text, which tells the receiver which field changed, and its select event
    // passes "select" with the name.
    auto field = [](const char* name, float x, int index) {
        return std::string(R"({"name": ")") + name + R"(", "components": [)" + At(x, 100, 60, 80) +
               R"(, {"type": "InputField", "onValueChanged": [{"target": "#rx", "type": "TestReceiver", "method": "Changed",
                 "argument": )" +
               std::to_string(index) + R"(}], "onSelect": [{"target": "#rx", "type": "TestReceiver",
                 "method": "Hit", "argumentText": "select )" +
               name + R"("}]}]})";
    };
    ASSERT_NE(LoadScene(Scene(field("D1", 100, 1) + "," + field("D2", 200, 2))), nullptr) << ErrorsText();
    auto* d1 = Find("D1")->GetComponent<InputField>();
    auto* d2 = Find("D2")->GetComponent<InputField>();
    std::vector<std::string> texts;
    d1->onValueChanged.Subscribe([&](const std::string& t) { texts.push_back(t); });
    // Like a code entry: a typed digit moves the focus to the next field, whose selection is marked as
    // automatic.
    bool automatic = false;
    // Holds the flag's value at the moment each select event of D2 arrives.
    std::vector<bool> seenAutomatic;
    d2->onSelect.Subscribe([&](const std::string&) { seenAutomatic.push_back(automatic); });
    // The flag is set after Select returns, so an event raised inside Select would still see
    // false. The test on the text keeps the focus in D1 when it is emptied, and the number keeps
    // D2's own changes from moving it.
    rx()->onChanged = [&](const MethodArg& a) {
        if (a.number == 1 && !d1->text.empty()) {
            d2->Select();
            automatic = true;
        }
    };
    Step();

    Tap({120, 130});
    EXPECT_TRUE(d1->isFocused());
    EXPECT_EQ(rx()->calls, (std::vector<std::string>{"Hit(select D1)"}));
    rx()->calls.clear();

    Input::InjectText("a7");  // a letter is refused by a digit field
    Step();
    EXPECT_EQ(d1->text, "7");
    EXPECT_EQ(d2->text, "") << "the frame's typing went to one field";
    EXPECT_TRUE(d2->isFocused());
    EXPECT_EQ(rx()->calls, (std::vector<std::string>{"Changed(1)", "Hit(select D2)"}));
    EXPECT_EQ(seenAutomatic, std::vector<bool>{true}) << "onSelect came after the caller's own state";

    rx()->calls.clear();
    // A digit key alone, without injected text, types its digit too.
    Input::InjectKeyDown(Key::Alpha3);
    Input::InjectKeyUp(Key::Alpha3);
    Step(2);
    EXPECT_EQ(d2->text, "3");
    Input::InjectText("4");
    Step();
    EXPECT_EQ(d2->text, "3") << "full: a single digit";

    d1->Select();
    // D1 still holds "7" and takes a single digit, so "9" can get in only by replacing the
    // selected text.
    Input::InjectText("9");
    Step();
    EXPECT_EQ(d1->text, "9") << "selecting selects the text: typing replaces it";
    // Typing "9" ran the hook and moved the focus to D2, so D1 has to be selected again before
    // Backspace.
    d1->Select();
    // Cleared after Select but before the frame. The select event is still recorded below, after
    // the change, which shows that it is delivered during the step.
    rx()->calls.clear();
    Input::InjectKeyDown(Key::Backspace);
    Step();
    EXPECT_EQ(d1->text, "");
    // One entry for each real change: the refused letter and the typing in D2 add none.
    EXPECT_EQ(texts, (std::vector<std::string>{"7", "9", ""}));
    EXPECT_EQ(rx()->calls, (std::vector<std::string>{"Changed(1)", "Hit(select D1)"}))
        << "a fixed argument wins over the text";

    Tap({700, 500});
    EXPECT_EQ(InputField::Focused(), nullptr) << "a press elsewhere ends the editing";
    // D1 is empty and would take this digit if it still had the focus.
    Input::InjectText("5");
    Step();
    EXPECT_EQ(d1->text, "");
    EXPECT_EQ(d2->text, "3");
}

TEST_F(PlatformUi, SliderDragAndValueEvents) {
    ASSERT_NE(LoadScene(Scene(R"({"name": "Volume", "components": [)" + At(100, 100, 400, 40) + R"(,
        {"type": "Slider", "minValue": 0, "maxValue": 2, "value": 1, "onValueChanged": [
          {"target": "#rx", "type": "TestReceiver", "method": "Hit"}]}]})")),
              nullptr)
        << ErrorsText();
    auto* s = Find("Volume")->GetComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    Step();
    // The knob travels between half a height from each end: x 120 to 480.
    Input::InjectPointer(kMousePointerId, TouchPhase::Began, {210, 120});
    Step();
    // The press alone sets the value: (210 - 120) / 360 is a quarter of the travel, and a quarter
    // of the range 0 to 2 is 0.5.
    EXPECT_FLOAT_EQ(s->value, 0.5f);
    Input::InjectMouseMove({900, 400});  // dragging past the end, off the slider
    Step();
    EXPECT_FLOAT_EQ(s->value, 2.0f);
    Input::InjectPointer(kMousePointerId, TouchPhase::Ended, {900, 400});
    Step();
    // The release happens where the drag ended, so it changes nothing and adds no third event.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(rx()->calls, (std::vector<std::string>{"Hit(0.5)", "Hit(2)"}))
        << "the value goes to unbound arguments";

    s->SetValue(7);
    EXPECT_EQ(s->value, 2.0f) << "clamped, unchanged: no event";
    // Moves the value without an event, so 0.25 is missing from the list below. It also makes the
    // next call a real change.
    s->SetValueWithoutNotify(0.25f);
    s->wholeNumbers = true;
    // With whole numbers on, 1.4 is rounded to 1 before it is stored and reported.
    s->SetValue(1.4f);
    EXPECT_EQ(s->value, 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 2.0f, 1.0f}));
}

TEST_F(PlatformUi, CanvasDrawsActiveElementsInOrderInOverlayPixels) {
    ASSERT_NE(LoadScene(Scene(R"({"name": "Top", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
        "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]}, {"type": "Image", "color": "#000000B0"}],
        "children": [{"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Text", "text": "Paused", "alignment": "MiddleCenter"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "Text", "text": "secret"}]}]})")),
              nullptr)
        << ErrorsText();
    Step();
    uitest::RecordingOverlay out;
    Find("Canvas")->GetComponent<Canvas>()->DrawOverlay(out);
    // The band's image and the title, parent first. The inactive child adds nothing.
    ASSERT_EQ(out.calls.size(), 2u);
    EXPECT_EQ(out.calls[0].kind, "rect");
    EXPECT_EQ(out.calls[0].rect.y, 0) << "a band at the top of the screen is at overlay y 0";
    EXPECT_EQ(out.calls[0].rect.w, 1280);
    EXPECT_EQ(out.calls[0].rect.h, 100);
    // The last two hex digits are the alpha: B0 is 11 * 16 = 176 out of 255.
    EXPECT_NEAR(out.calls[0].color.a, 176 / 255.0f, 1e-4f);
    EXPECT_EQ(out.Texts(), std::vector<std::string>{"Paused"});
}

TEST_F(PlatformUi, TextWithoutACanvasFollowsItsWorldObject) {
    SceneObject* cam = world.CreateObject("Camera");
    cam->SetPosition({0, 0, -10});
    // The orthographic size is half the view's height, so 10 units fill the 720 pixels.
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 72 pixels per unit at 720 pixels
    SceneObject* monster = world.CreateObject("Monster");
    monster->SetPosition({2, 1, 0});
    SceneObject* label = world.CreateObject("Label", monster);
    label->SetLocalPosition({0, 1, 0});
    auto* rt = label->AddComponent<RectTransform>();
    // Stays in pixels: the label is drawn 200 wide and is not multiplied by the 72 pixels per
    // unit.
    rt->sizeDelta = {200, 40};
    auto* t = label->AddComponent<Text>();
    t->text = "Stay away";
    Step();
    uitest::RecordingOverlay out;
    t->DrawOverlay(out);
    ASSERT_EQ(out.calls.size(), 1u);
    const Rect& r = out.calls[0].rect;
    // The label stands at (2, 1) + (0, 1) = (2, 2) in the world, two units right of and above the
    // screen's centre. That puts its middle at (784, 216) in overlay pixels.
    EXPECT_NEAR(r.x + r.w / 2, 640 + 2 * 72, 1e-3f);
    EXPECT_NEAR(r.y + r.h / 2, 360 - 2 * 72, 1e-3f) << "overlay y is down";
    EXPECT_NEAR(r.w, 200, 1e-3f);

    // Under a canvas the canvas draws it, not the text itself.
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    label->SetParent(canvas, false);
    // A fresh recorder, since the first one already holds a call.
    uitest::RecordingOverlay none;
    t->DrawOverlay(none);
    EXPECT_TRUE(none.calls.empty());
}

}  // namespace
