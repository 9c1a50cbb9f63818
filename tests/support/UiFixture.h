#pragma once
// A fresh world with the input module (headless: injected input only), the platform's types registered, a
// 1280 x 720 screen, the fixed frame time of tests (1/32 s), and helpers to load a scene from JSON text and
// to record what a canvas or joystick draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Register.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/Register.h"
#include "platform/render/Overlay.h"
#include "platform/render/Register.h"
#include "platform/ui/Register.h"
#include "support/WorldTest.h"

namespace uitest {

struct DrawCall {
    std::string kind;  // "rect", "sprite", "sprite9", "text"
    eng::Rect rect;
    eng::Color color;
    std::string text;
    const eng::Sprite* sprite = nullptr;
};

// An overlay context that records every call instead of drawing.
class RecordingOverlay : public eng::OverlayContext {
public:
    using eng::OverlayContext::DrawSprite9;
    int ScreenWidth() const override { return eng::Screen::width(); }
    int ScreenHeight() const override { return eng::Screen::height(); }
    void FillRect(const eng::Rect& r, eng::Color c) override { calls.push_back({"rect", r, c, {}, nullptr}); }
    void DrawSprite(const eng::Sprite* s, const eng::Rect& r, eng::Color c, float) override {
        calls.push_back({"sprite", r, c, {}, s});
    }
    void DrawSprite9(const eng::Sprite* s, const eng::Rect& r, float, eng::Color c, float) override {
        calls.push_back({"sprite9", r, c, {}, s});
    }
    void DrawText(std::string_view t, const eng::Rect& r, float, eng::Color c, eng::TextAlignH,
                  eng::TextAlignV, bool) override {
        calls.push_back({"text", r, c, std::string(t), nullptr});
    }
    eng::Vec2 MeasureText(std::string_view t, float px, float) override {
        return {float(t.size()) * px * 0.5f, px};
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> r;
        for (auto& c : calls)
            if (c.kind == "text") r.push_back(c.text);
        return r;
    }
    std::vector<DrawCall> calls;
};

class UiTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        eng::RegisterRenderTypes();
        eng::RegisterAnimTypes();
        eng::RegisterInputTypes();
        eng::RegisterUiTypes();
        input = world.AddModule(std::make_unique<eng::InputModule>(InputDevices(), 1280, 720));
        scene = world.CreateScene("Test");
    }
    void TearDown() override {
        WorldTest::TearDown();
        // Assets adopted by a test go with it.
        eng::Content::Get().Clear();
    }
    // Headless: only injected input. A fixture that reads SDL's queue asks for Poll.
    virtual eng::InputModule::Devices InputDevices() const { return eng::InputModule::Devices::None; }

    // Loads a scene from JSON text in place of the current one; null (errors in `errors`) when refused.
    eng::Scene* LoadScene(const std::string& json) {
        errors.messages.clear();
        world.Scenes().SetBuilder([this, json](eng::Scene& s) {
            return eng::SceneFile::BuildSceneFromText(s, json, "test.json", errors);
        });
        scene = world.Scenes().LoadSceneNow("scenes/test");
        return scene;
    }
    // The first object of that name in the scene, at any depth.
    eng::SceneObject* Find(const std::string& name) {
        eng::SceneObject* found = nullptr;
        for (auto& r : scene->RootObjects())
            r->ForEachInTree([&](eng::SceneObject* o) {
                if (!found && o->name == name) found = o;
            });
        return found;
    }
    // A press and release at a point (input pixels), each in its own frame.
    void Tap(eng::Vec2 at, int pointer = eng::kMousePointerId) {
        eng::Input::InjectPointer(pointer, eng::TouchPhase::Began, at);
        Step();
        eng::Input::InjectPointer(pointer, eng::TouchPhase::Ended, at);
        Step();
    }

    eng::InputModule* input = nullptr;
    eng::Scene* scene = nullptr;
    eng::ContentErrors errors;
};

}  // namespace uitest
