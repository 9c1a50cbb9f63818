/*
 * Enabling the label hands the finished run to PlayerSettings, and the result it returns feeds
 * both the label and the run report. RecordRun is called on every enabling, not just the first.
 */
#include "flow/BestTimeUI.h"

#include "flow/FinalTimeUI.h"
#include "platform/app/RunReport.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"

namespace game {
using namespace eng;

void BestTimeUI::Fields(FieldVisitor& v) {
    v("bestTimeText", bestTimeText);
}

std::string BestTimeUI::LabelText(const PlayerSettings::RunResult& r) {
    const std::string best = r.best > 0 ? FinalTimeUI::FormatTime(r.best) : std::string("none yet");
    std::string text = "Best Time: " + best + " - ";
    // Tested before newBest, so an unrecorded run is never described as beaten or not beaten.
    if (!r.recorded) return text + "skipped runs are not timed";
    if (!r.newBest) return text + "not beaten this time";
    text += "a new best!";
    // Without an earlier time above 0 there is nothing to compare with, so the bracket is left
    // out.
    if (r.previousBest > 0) text += " (was " + FinalTimeUI::FormatTime(r.previousBest) + ")";
    return text;
}

void BestTimeUI::OnEnable() {
    const auto r = PlayerSettings::Get().RecordRun(
        FinalTimeUI::Run().finalTime, FinalTimeUI::Run().levelsSkipped, FinalTimeUI::Run().timeSubtraction);
    const std::string text = LabelText(r);
    if (bestTimeText) bestTimeText->text = text;
    RunReport::Get().SetTop("bestTime", text);
    RunReport::Get().SetTop("newBestTime", r.newBest);
}

}  // namespace game
