#pragma once
// The run timer and the ending's final-time label. A run is timed in real time from process start or the
// last restart; a run in which levels were skipped through the menu shows "Final Time: LEVELS SKIPPED".
// Each time this behaviour is enabled (the ending animation reveals it) it computes the time afresh and
// writes it into its label, e.g. "Final Time: 01m:15s:250ms" (milliseconds rounded, not carried: 59.9996 s
// reads "00m:59s:1000ms"). It also puts the text into the run report ("finalTime", and "endingReached").
//
// Content type "FinalTimeUI": `finalTimeText` (a Text).
#include <string>

#include "platform/core/Behaviour.h"

namespace eng {
class Text;
}

namespace game {

class FinalTimeUI : public eng::Behaviour {
public:
    eng::Ref<eng::Text> finalTimeText;
    // Process-wide (eng::ProcessState), so the run is timed across every level it loads.
    struct RunValues {
        // The last computed run time and the real time at the last reset, in seconds.
        double finalTime = 0;
        double timeSubtraction = 0;
        bool levelsSkipped = false;
        // Set when the label has shown a final time (the report's "endingReached"); a runner playing several
        // play-throughs clears it for the next.
        bool endingReached = false;
    };
    static RunValues& Run();

    void Fields(eng::FieldVisitor& v) override;
    void OnEnable() override;

    // Restarts the run timer now and clears the skip mark.
    static void ResetTimer();
    // The same, as if it had happened at `realtime` (seconds since start-up): a restart that had to wait for
    // an advert keeps the moment it was asked for.
    static void ResetTimerAt(double realtime);
    static void SetLevelsSkipped(bool skipped) { Run().levelsSkipped = skipped; }

    // The label's text for a run of `seconds` (without the skip mark).
    static std::string FormatFinalTime(double seconds);
    // Just the time of it: "01m:15s:250ms".
    static std::string FormatTime(double seconds);
    // The label's text for the current state: the skip mark or the time of `finalTime`.
    static std::string LabelText();
};

}  // namespace game
