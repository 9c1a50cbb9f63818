/*
 * Times a run across levels and shows the result when the ending enables the label. Resets store a
 * start moment in process-wide values, and OnEnable subtracts it from the current real time.
 */
#include "flow/FinalTimeUI.h"

#include <cmath>
#include <cstdio>

#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace game {
using namespace eng;

FinalTimeUI::RunValues& FinalTimeUI::Run() {
    return eng::ProcessState::Part<RunValues>();
}

void FinalTimeUI::Fields(FieldVisitor& v) {
    v("finalTimeText", finalTimeText);
}

void FinalTimeUI::ResetTimer() {
    ResetTimerAt(Time().RealtimeSinceStartup());
}

void FinalTimeUI::ResetTimerAt(double realtime) {
    Run().timeSubtraction = realtime;
    Run().levelsSkipped = false;
}

std::string FinalTimeUI::FormatFinalTime(double seconds) {
    return "Final Time: " + FormatTime(seconds);
}

// Minutes are not split into hours: 3725.5 seconds gives 3725 / 60 = 62, remainder 5 and 500
// milliseconds, so "62m:05s:500ms".
std::string FinalTimeUI::FormatTime(double seconds) {
    const long long s = static_cast<long long>(std::trunc(seconds));
    const long long minutes = s / 60;
    const long long secs = s % 60;
    const double ms = std::fmod(seconds * 1000.0, 1000.0);
    const long long msRounded = static_cast<long long>(std::floor(ms + 0.5));
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02lldm:%02llds:%lldms", minutes, secs, msRounded);
    return buf;
}

std::string FinalTimeUI::LabelText() {
    return Run().levelsSkipped ? std::string("Final Time: LEVELS SKIPPED") : FormatFinalTime(Run().finalTime);
}

void FinalTimeUI::OnEnable() {
    // Must precede LabelText, which reads the stored `finalTime`. The time is stored even when
    // levels were skipped and the label shows no time.
    Run().finalTime = Time().RealtimeSinceStartup() - Run().timeSubtraction;
    const std::string text = LabelText();
    if (finalTimeText) finalTimeText->text = text;
    RunReport::Get().SetTop("finalTime", text);
    // An autoplay run may end here: the ending has shown what it came for.
    RunReport::Get().SetTop("endingReached", true);
    Run().endingReached = true;
}

}  // namespace game
