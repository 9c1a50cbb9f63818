/*
 * Turns stop signals and refused scenes into the end of a run and its exit status. The
 * constructor's subscription counts refusals in refused_, which StopRequested polls after a frame
 * and ExitStatus reads at the end. BeforeReport has to run before the report is built, since it
 * adds the signal's name to it.
 */
#include "game/RunFaults.h"

#include "platform/app/RunReport.h"
#include "platform/app/StopSignal.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/LoadErrorNotice.h"

namespace game {
using namespace eng;

RunFaults::RunFaults(World& world, const CommandLine& cl) : world_(world), cl_(cl) {
    StopSignal::Install();
    StopSignal::Clear();
    notice_ = std::make_unique<LoadErrorNotice>(world);
    failedId_ = world.Scenes().sceneLoadFailed.Subscribe([this](const SceneLoadFailure& f) {
        ++refused_;
        // The report's "loadErrors": one per refusal.
        RunReport::Get().AppendTop("loadErrors", {{"name", f.name}, {"path", f.path}, {"errors", f.errors}});
    });
}

// The subscribed lambda captures this, so it must be removed while the world is still alive.
RunFaults::~RunFaults() {
    world_.Scenes().sceneLoadFailed.Unsubscribe(failedId_);
}

bool RunFaults::StopRequested(std::string& exit) const {
    if (StopSignal::Received()) {
        exit = "signal";
        return true;
    }
    if (refused_ > 0 && cl_.video == EngineConfig::Video::None) {
        exit = "loadError";
        return true;
    }
    return false;
}

void RunFaults::BeforeReport(long frames) {
    for (const auto& s : cl_.screenshots)
        if (s.frame > frames)
            Log::Warning("render: no screenshot " + s.path + ": the run ended at frame " +
                         std::to_string(frames) + ", before frame " + std::to_string(s.frame));
    if (int sig = StopSignal::Received()) RunReport::Get().SetTop("signal", StopSignal::Name(sig));
}

// A windowed run that refused a scene and later got SIGINT has "signal" as its reason but returns
// 4, because refusals are tested before the signal.
int RunFaults::ExitStatus(bool reportWritten) const {
    const RenderModule* render = world_.GetModule<RenderModule>();
    if (!reportWritten || (render && render->FailedScreenshots() > 0)) return kWriteFailed;
    if (refused_ > 0) return kSceneRefused;
    if (int sig = StopSignal::Received()) return kSignalBase + sig;
    return 0;
}

}  // namespace game
