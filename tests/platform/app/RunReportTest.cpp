// The run report's per-scene counts: when each first rose, and tallies by name, each entry on its own.
#include <gtest/gtest.h>

#include "platform/app/RunReport.h"
#include "platform/core/Time.h"
#include "support/ProcessWide.h"

using eng::RunReport;
using eng::Time;

TEST(PlatformRunReport, CountsNoteWhenTheyFirstRoseWithinTheirSceneEntry) {
    auto& report = RunReport::Get();
    testsupport::ResetProcessWide();
    Time().unscaledTime = 100;
    report.BeginScene(1, "Yellow Halls");
    Time().unscaledTime = 122.5;
    report.AddSceneCount("monstersSpawned");
    Time().unscaledTime = 130;
    report.AddSceneCount("monstersSpawned");
    report.AddSceneTally("sounds", "Door");
    report.AddSceneTally("sounds", "Door");
    EXPECT_EQ(report.SceneValue("monstersSpawned"), "2");
    EXPECT_EQ(report.SceneValue("firstAt"), R"({"monstersSpawned":22.5})");
    EXPECT_EQ(report.SceneValue("sounds"), R"({"Door":2})");
    EXPECT_DOUBLE_EQ(report.SceneSeconds(), 30);

    // A reload is an entry of its own: its counts and times start over.
    report.BeginScene(1, "Yellow Halls");
    Time().unscaledTime = 131;
    report.AddSceneCount("deaths");
    EXPECT_EQ(report.SceneValue("firstAt"), R"({"deaths":1.0})");
    EXPECT_EQ(report.SceneValue("monstersSpawned"), "null");
    EXPECT_EQ(report.SceneValue("sounds"), "null");
    testsupport::ResetProcessWide();
}
