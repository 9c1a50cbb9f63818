#pragma once
// A level of the game as a player meets it, for the tests of every folder: the game's own content (built art
// and sound, then the authored files) and build list, every platform module (no window and no audio device;
// with `render`, an offscreen software renderer of the game's 1280 x 720), the fixed frame time of tests, and
// every process-wide value of the game back at its process-start value (WorldTest).
//
// Screenshot(name) writes the next frame to $GAME_SCREENSHOTS/<name>.png when that variable names a folder
// (docs/screenshots keeps the ones the README and the issues show); otherwise it does nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/Register.h"
#include "platform/app/EngineConfig.h"
#include "platform/app/Platform.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"
#include "support/WorldTest.h"

namespace leveltest {

class LevelWorld : public testsupport::WorldTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        eng::Random::InitState(1);
        game::RegisterAllTypes();
        eng::Content::Get().Clear();
        eng::Content::Get().UseDefaultRoots();
    }
    void TearDown() override {
        WorldTest::TearDown();
        eng::Content::Get().Clear();
    }

    // The modules, once, before the first load; `render` adds the offscreen renderer, which draws only the
    // frames that DrawFrame and Screenshot ask for.
    void Install(bool render = false) {
        if (installed_) return;
        installed_ = true;
        eng::EngineConfig cfg;
        cfg.video = render ? eng::EngineConfig::Video::Offscreen : eng::EngineConfig::Video::None;
        cfg.audio = false;
        eng::InstallPlatformModules(world, cfg);
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));
    }
    // Starts a scene of the build list (by name) as the command line's --scene does.
    eng::Scene* Load(const std::string& scene, uint64_t seed = 1) {
        Install();
        eng::Random::InitState(seed);
        eng::Scene* s = world.Scenes().LoadSceneNow(scene);
        EXPECT_NE(s, nullptr) << scene << "\n" << log.Problems();
        return s;
    }

    // Steps until `done` holds, at most `seconds` of frames; false if it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = int(seconds / kDt + 0.5f); i < n; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Presses and releases a key over two frames.
    void Press(eng::Key k) {
        eng::Input::InjectKeyDown(k);
        Step();
        eng::Input::InjectKeyUp(k);
        Step();
    }

    // Steps one frame and draws it: its pixels (RGBA, top row first; empty without the renderer).
    struct Frame {
        const std::vector<uint8_t>* rgba = nullptr;
        int width = 0, height = 0;
        // The mean of r + g + b over a rectangle of pixels (x, y from the top left).
        double MeanBrightness(int x0, int y0, int w, int h) const {
            double sum = 0;
            int n = 0;
            for (int y = y0; y < y0 + h; y += 2)
                for (int x = x0; x < x0 + w; x += 2, ++n) {
                    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
                    if (i + 2 < rgba->size()) sum += (*rgba)[i] + (*rgba)[i + 1] + (*rgba)[i + 2];
                }
            return n ? sum / n : 0;
        }
    };
    Frame DrawFrame() {
        auto* r = world.GetModule<eng::RenderModule>();
        if (!r) {
            ADD_FAILURE() << "DrawFrame needs Install(true)";
            Step();
            return {};
        }
        r->KeepFramePixels(true);
        Step();
        r->KeepFramePixels(false);
        return {&r->FramePixels(), r->FrameWidth(), r->FrameHeight()};
    }

    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("GAME_SCREENSHOTS");
        auto* r = world.GetModule<eng::RenderModule>();
        if (!dir || !*dir || !r) return;
        r->RequestScreenshot(std::string(dir) + "/" + name + ".png");
        Step();
    }

    eng::LogCapture log;

private:
    bool installed_ = false;
};

}  // namespace leveltest
