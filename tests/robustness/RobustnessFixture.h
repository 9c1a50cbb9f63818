#pragma once
// A headless world with every game type registered, reading content from the robustness fixtures in front of
// the built and the authored content (as `--content` does for the executable).
#include <gtest/gtest.h>

#include <string>

#include "game/Register.h"
#include "platform/app/EngineConfig.h"
#include "platform/app/Platform.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldTest.h"

namespace robtest {

inline const std::string kFixtures = TEST_FIXTURES "/robustness";

class RobustnessTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        eng::Random::InitState(1);
        game::RegisterAllTypes();
        eng::Content::Get().Clear();
        eng::Content::Get().UseDefaultRoots(kFixtures);
        eng::EngineConfig cfg;
        cfg.video = eng::EngineConfig::Video::None;
        cfg.audio = false;
        eng::InstallPlatformModules(world, cfg);
        ASSERT_TRUE(eng::SceneFile::Install(world.Scenes()));
    }
    void TearDown() override {
        WorldTest::TearDown();
        eng::Content::Get().Clear();
    }
};

// Every error text of a capture, one a line, for failure messages.
inline std::string Errors(const eng::LogCapture& logs) {
    std::string all;
    for (auto& t : logs.Texts(eng::LogLevel::Error)) all += "  " + t + "\n";
    return all;
}

inline bool HasErrorStartingWith(const eng::LogCapture& logs, const std::string& prefix) {
    for (auto& t : logs.Texts(eng::LogLevel::Error))
        if (t.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace robtest
