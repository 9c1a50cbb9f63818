// The notice of a refused scene: drawn over everything along the top of the screen (the top-right corner,
// where the pause button is, left clear), naming the scene and its first reasons, gone once a scene loads.
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/LoadErrorNotice.h"
#include "support/RenderFixture.h"

using namespace rendertest;

namespace {

class RenderLoadErrorNotice : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        eng::EngineConfig cfg;  // wide enough for a line of text
        cfg.video = eng::EngineConfig::Video::Offscreen;
        cfg.width = kWide;
        cfg.height = kTall;
        module = world.AddModule(std::make_unique<eng::RenderModule>(cfg));
        module->KeepFramePixels(true);
        MakeCamera();
        world.Scenes().SetBuilder([this](eng::Scene&) {
            for (const std::string& e : reasons) eng::Log::Error(e);
            return reasons.empty();
        });
    }
    static bool Reddish(Rgba p) { return p.r > 40 && p.r > 3 * p.g && p.r > 3 * p.b; }
    static bool Black(Rgba p) { return p.r < 8 && p.g < 8 && p.b < 8; }
    static constexpr int kWide = 640, kTall = 360;
    std::vector<std::string> reasons;
};

}  // namespace

TEST_F(RenderLoadErrorNotice, ShowsTheRefusalUntilASceneLoads) {
    eng::LoadErrorNotice notice(world);
    Step();
    EXPECT_FALSE(notice.Showing());
    EXPECT_TRUE(Black(Pixel(4, 4)));

    eng::LogCapture logs;
    reasons = {"scenes/broken.json: objects[0](Lamp).colour: unknown object key"};
    EXPECT_EQ(world.Scenes().LoadSceneNow("broken"), nullptr);
    ASSERT_TRUE(notice.Showing());
    EXPECT_EQ(notice.Lines(),
              (std::vector<std::string>{"Scene 'broken' could not be loaded",
                                        "scenes/broken.json: objects[0](Lamp).colour: unknown object key"}));
    Step();
    EXPECT_TRUE(Reddish(Pixel(4, 4)));
    EXPECT_TRUE(Black(Pixel(kWide - 3, 4)));          // the pause button's corner
    EXPECT_TRUE(Black(Pixel(kWide / 2, kTall / 2)));  // the rest of the screen

    reasons.clear();
    ASSERT_NE(world.Scenes().LoadSceneNow("working"), nullptr);
    EXPECT_FALSE(notice.Showing());
    Step();
    EXPECT_TRUE(Black(Pixel(4, 4)));
}

TEST_F(RenderLoadErrorNotice, ManyReasonsShowTheFirstAndCountTheRest) {
    eng::LoadErrorNotice notice(world);
    eng::LogCapture logs;
    for (int i = 0; i < 6; ++i) reasons.push_back("scenes/broken.json: reason " + std::to_string(i));
    world.Scenes().LoadScene("broken", eng::LoadSceneMode::Additive);
    Step();
    ASSERT_EQ(notice.Lines().size(), eng::LoadErrorNotice::kMaxLines);
    EXPECT_EQ(notice.Lines()[1], "scenes/broken.json: reason 0");
    EXPECT_EQ(notice.Lines().back(), "scenes/broken.json: reason 2  (and 3 more in the log)");
}
