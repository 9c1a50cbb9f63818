#pragma once
// A fresh world with a render module (offscreen software renderer on a small surface, or none), a camera and
// helpers to place flat-coloured sprites and read back pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/WorldTest.h"

namespace rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class RenderTest : public testsupport::WorldTest {
protected:
    static constexpr int kW = 160, kH = 120;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        scene = world.CreateScene("Test");
    }
    // Installs the module before any component is made, so they register with it.
    eng::RenderModule* Install(eng::EngineConfig::Video video = eng::EngineConfig::Video::Offscreen) {
        eng::EngineConfig cfg;
        cfg.video = video;
        cfg.width = kW;
        cfg.height = kH;
        module = world.AddModule(std::make_unique<eng::RenderModule>(cfg));
        module->KeepFramePixels(true);
        return module;
    }
    eng::Camera* MakeCamera(eng::Vec3 pos = {0, 0, -10}, float ortho = 5, eng::Color bg = {0, 0, 0, 1}) {
        auto* o = world.CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->SetPosition(pos);
        auto* c = o->AddComponent<eng::Camera>();
        c->orthographicSize = ortho;
        c->backgroundColor = bg;
        return c;
    }
    // A sprite of one white pixel, adopted by the content store so it lives as long as the process.
    static eng::Sprite* White() {
        static eng::Sprite* s = static_cast<eng::Sprite*>(
            eng::Content::Get().Adopt(eng::Sprite::FromPixels(1, 1, {255, 255, 255, 255}, "white")));
        return s;
    }
    eng::SpriteRenderer* MakeSprite(const std::string& name, eng::Vec3 pos, eng::Color c,
                                    eng::Vec2 size = {1, 1}) {
        auto* o = world.CreateObject(name);
        o->SetPosition(pos);
        auto* sr = o->AddComponent<eng::SpriteRenderer>();
        sr->sprite = White();
        sr->color = c;
        sr->size = size;
        return sr;
    }
    Rgba Pixel(int x, int y) const {
        const auto& px = module->FramePixels();
        size_t i = (size_t(y) * size_t(module->FrameWidth()) + size_t(x)) * 4;
        if (i + 3 >= px.size()) return {};
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    // The pixel where a world point lands (output pixels, y down).
    Rgba PixelAt(eng::Vec2 world) const {
        eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return Pixel(int(s.x), module->FrameHeight() - 1 - int(s.y));
    }

    eng::Scene* scene = nullptr;
    eng::RenderModule* module = nullptr;
};

}  // namespace rendertest
