#pragma once
// The ending's best-time label, under the final time. Put it on the final-time label's object after its
// FinalTimeUI, so that the run's time has been taken when this one is enabled. The run is told to
// PlayerSettings, which keeps it as the best time when it is one (a run with skipped levels records nothing),
// and the label says how the run compares:
//   "Best Time: 01m:15s:250ms - a new best!"                         the first finished run
//   "Best Time: 01m:15s:250ms - a new best! (was 01m:30s:0ms)"       beaten
//   "Best Time: 01m:02s:300ms - not beaten this time"
//   "Best Time: 01m:02s:300ms - skipped runs are not timed"          ("Best Time: none yet - ..." without
//   one)
// The text goes to the run report too ("bestTime", and "newBestTime": true or false).
//
// Content type "BestTimeUI": `bestTimeText` (a Text).
#include <string>

#include "flow/PlayerSettings.h"
#include "platform/core/Behaviour.h"

namespace eng {
class Text;
}

namespace game {

class BestTimeUI : public eng::Behaviour {
public:
    eng::Ref<eng::Text> bestTimeText;

    void Fields(eng::FieldVisitor& v) override;
    void OnEnable() override;

    static std::string LabelText(const PlayerSettings::RunResult& r);
};

}  // namespace game
