#pragma once
// What can go wrong in a run after its start, and the exit status it gives:
//   3        the report or a screenshot could not be written (full disk, no permission)
//   4        a scene was refused during the run (a broken later level, a broken companion scene)
//   128 + N  ended by signal N (SIGINT 130, SIGTERM 143), at the end of a frame, report written
// (2 is for bad arguments and a start that fails, told before any frame.) When several apply, the first in
// this list wins.
//
// A refused scene is shown on screen (LoadErrorNotice) and logged; a headless run, which nobody watches, ends
// at the end of that frame with "exit": "loadError". Runs with a picture go on where the refusal left them.
#include <memory>
#include <string>
#include <vector>

#include "game/CommandLine.h"

namespace eng {
class World;
class LoadErrorNotice;
}  // namespace eng

namespace game {

class RunFaults {
public:
    static constexpr int kWriteFailed = 3;
    static constexpr int kSceneRefused = 4;
    static constexpr int kSignalBase = 128;

    // Installs the stop signals (before the engine starts SDL) and watches the world's scene loads.
    RunFaults(eng::World& world, const CommandLine& cl);
    ~RunFaults();
    RunFaults(const RunFaults&) = delete;
    RunFaults& operator=(const RunFaults&) = delete;

    // Whether the run must end after this frame; sets `exit` to the report's reason ("signal", "loadError").
    bool StopRequested(std::string& exit) const;
    // Just before the report is built: warns of screenshots whose frame the run never reached.
    void BeforeReport(long frames);
    // The status of a run that has ended, given whether its report (if asked for) was written.
    int ExitStatus(bool reportWritten) const;
    int RefusedLoads() const { return refused_; }

private:
    eng::World& world_;
    const CommandLine& cl_;
    std::unique_ptr<eng::LoadErrorNotice> notice_;
    uint64_t failedId_ = 0;
    int refused_ = 0;
};

}  // namespace game
