/*
 * Takes the game from parsed arguments to an exit status. RunGame keeps one GameRun in g_run; its
 * Start builds the world, installs the modules and loads the first scene. The frame loop then
 * calls Frame until it returns false, and Finish writes the report, if one was asked for, and
 * picks the status. The reason for the end travels in exit_, set by whichever check in Frame stops
 * the run.
 */
#include "game/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "flow/FinalTimeUI.h"
#include "flow/PauseMenu.h"
#include "flow/PlayerSettings.h"
#include "game/Autoplay.h"
#include "game/AutoplayGoals.h"
#include "game/Register.h"
#include "game/RunFaults.h"
#include "game/ScriptedScreen.h"
#include "platform/app/Application.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/PersistentStorage.h"
#include "platform/app/Platform.h"
#include "platform/app/RunReport.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

namespace {

// One run of the game: what the frames share, kept off any stack so that a browser-driven loop can use it
// after main has returned.
class GameRun {
public:
    explicit GameRun(const CommandLine& cl)
        : cl_(cl), console_(Log::ParseLevel(cl.logLevel, &levelOk_)), scripted_(cl) {
        Log::AddSink(&console_);
    }
    // The sink is a member, so the log must let go of it before it is destroyed. This body runs
    // before the members go, so messages logged while the world is torn down no longer reach the
    // console.
    ~GameRun() { Log::RemoveSink(&console_); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Sets up the engine and loads the first scene. Returns -1 to go on with frames, else the exit status.
    int Start();
    // One frame; false when the run is over.
    bool Frame();
    // Writes the report; returns the exit status.
    int Finish();

private:
    using clock = std::chrono::steady_clock;
    // A copy, since the caller's object may be gone while a browser still drives frames. RunFaults
    // holds a reference to this member.
    CommandLine cl_;
    // Declared before console_, whose initializer writes to it through a pointer; in the other
    // order the default here would overwrite that result.
    bool levelOk_ = true;
    ConsoleLogSink console_;
    ScriptedScreen scripted_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RunFaults> faults_;  // declared after world_, so it goes before the world
    bool windowed_ = false;
    clock::time_point wallStart_, last_;
    long frames_ = 0;
    int runsDone_ = 0;
    std::string exit_ = "quit";
};

int GameRun::Start() {
    Content::Get().UseDefaultRoots(cl_.contentDir);
    RegisterAllTypes();
    world_ = std::make_unique<World>();
    World& world = *world_;
    faults_ = std::make_unique<RunFaults>(world, cl_);

    // Listing ends before any platform module is installed. Both statuses are non-negative, so
    // RunGame returns them without running a frame.
    if (cl_.listScenes) {
        if (!SceneFile::Install(world.Scenes())) return 2;
        auto& list = world.Scenes().BuildList();
        for (size_t i = 0; i < list.size(); ++i)
            std::printf("%zu %s (%s)\n", i, list[i].name.c_str(), list[i].path.c_str());
        return 0;
    }

    Random::InitState(cl_.seed);
    Time().Reset();
    Time().timeScale = cl_.timeScale;
    PauseMenu::Run().unpausedTimeScale = cl_.timeScale;  // the menus unpause to the run's own scale
    windowed_ = cl_.video == EngineConfig::Video::Window;
    Time().SetWallClock(windowed_);
    Application::Options().suppressBrowser = !windowed_;

    EngineConfig cfg;
    cfg.video = cl_.video;
    // An audio driver chosen explicitly (e.g. SDL_AUDIODRIVER=disk to record the mix) opens the device for
    // offscreen runs too; "dummy" (the tests' setting) stays silent.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const bool chosenDriver = driver && *driver && std::string(driver) != "dummy";
    cfg.audio = windowed_ || (cl_.video == EngineConfig::Video::Offscreen && chosenDriver);
    cfg.screenshots = cl_.screenshots;
    cfg.width = cl_.windowWidth;
    cfg.height = cl_.windowHeight;
    cfg.pixelRatio = cl_.pixelRatio;
    // Only a full set of four insets is applied; an empty list leaves the margin as it is.
    if (cl_.safeArea.size() == 4)
        Screen::SetSafeAreaInsetsDp(
            Insets{cl_.safeArea[0], cl_.safeArea[1], cl_.safeArea[2], cl_.safeArea[3]});
    InstallPlatformModules(world, cfg);
    InstallPlayerSettings(world, !cl_.settingsDir.empty() ? cl_.settingsDir
                                 : windowed_              ? PersistentStorage::Folder(cfg.title)
                                                          : std::string());
    if (!SceneFile::Install(world.Scenes())) {
        std::fprintf(stderr, "game: the content's build list or layers are broken (see the errors above)\n");
        return 2;
    }
    RunReport::Get().Reset();
    // Subscribed after the report's reset and before the first load, so the first scene also gets
    // its report section and its bot. Scenes loaded in another mode than Single start neither.
    world.Scenes().sceneLoaded.Subscribe([this](Scene* s, LoadSceneMode mode) {
        if (mode != LoadSceneMode::Single) return;
        RunReport::Get().BeginScene(s->buildIndex, s->name);
        if (cl_.autoplay) AttachAutoplay(*world_);
    });
    // The first play-through is not a restart: 3 runs give 2 restarts.
    if (cl_.autoplay) SetAutoplayRestarts(cl_.runs - 1);
    SetAutoplayOmniscient(cl_.omniscient);

    // A negative index means the scene was given as a name or path.
    Scene* first = cl_.sceneIndex >= 0 ? world.Scenes().LoadSceneNow(cl_.sceneIndex)
                                       : world.Scenes().LoadSceneNow(cl_.scene);
    if (!first) {
        std::fprintf(stderr, "game: cannot start scene '%s'\n", cl_.scene.c_str());
        return 2;
    }
    wallStart_ = last_ = clock::now();
    return -1;
}

bool GameRun::Frame() {
    auto t0 = clock::now();
    float dt = float(cl_.fixedDt);
    if (windowed_) {
        dt = std::chrono::duration<float>(t0 - last_).count();
        // last_ was set at the end of Start, so the first measured gap would say nothing about a
        // frame's length; a nominal step stands in.
        if (frames_ == 0) dt = 1.0f / 60.0f;
        last_ = t0;
    }
    // frames_ counts finished frames, so the one about to run is frames_ + 1 and scripted frame
    // numbers start at 1.
    scripted_.BeforeFrame(frames_ + 1);
    world_->Frame(dt);
    auto t1 = clock::now();
    RunReport::Get().RecordFrame(std::chrono::duration<double, std::milli>(t1 - t0).count());
    RunReport::Get().CountFrame();
    ++frames_;
    // The checks from here on run in order of precedence: the first that applies names the reason,
    // so a quit on the last allowed frame is reported as the quit.
    if (Application::IsQuitRequested()) {
        exit_ = Application::QuitReason();
        return false;
    }
    if (faults_->StopRequested(exit_)) return false;
    // A bot's play-through is over once the ending has shown the final time; the ending menu itself stays
    // open, and the bot restarts from it while play-throughs are left.
    if (cl_.autoplay && FinalTimeUI::Run().endingReached) {
        RunReport::Get().EndRun({{"run", ++runsDone_},
                                 {"finalTime", FinalTimeUI::LabelText()},
                                 {"simulatedSeconds", Time().unscaledTime}});
        if (runsDone_ >= cl_.runs) {
            exit_ = "ending";
            return false;
        }
        // Cleared so that the next frame does not count the same ending again. With 3 runs, the
        // first two endings pass here and the third returns above.
        FinalTimeUI::Run().endingReached = false;
    }
    // The default of -1 fails the first test, so a run without the flag has no frame limit; the
    // seconds limit works the same way.
    if (cl_.frames > 0 && frames_ >= cl_.frames) {
        exit_ = "frames";
        return false;
    }
    // The small allowance absorbs rounding in the summed time: with a limit of 10, a total of
    // 9.9999999995 already counts as reached.
    if (cl_.seconds > 0 && Time().unscaledTime + 1e-9 >= cl_.seconds) {
        exit_ = "seconds";
        return false;
    }
    return true;
}

int GameRun::Finish() {
    // Taken first, so that building and writing the report does not add to the run's wall time.
    double wall = std::chrono::duration<double>(clock::now() - wallStart_).count();
    faults_->BeforeReport(frames_);
    // Stays true when no report was asked for, so ExitStatus does not take its absence for a
    // failed write.
    bool reportWritten = true;
    if (!cl_.report.empty()) {
        auto r = RunReport::Get().Build(frames_, Time().unscaledTime, wall, cl_.seed, exit_);
        std::string why;
        if (!RunReport::Get().Write(cl_.report, r, &why)) {
            std::fprintf(stderr, "game: cannot write the report to %s: %s\n", cl_.report.c_str(),
                         why.c_str());
            reportWritten = false;
        }
    }
    return faults_->ExitStatus(reportWritten);
}

// Global because the captureless lambdas in RunGame have no other way to reach the run.
std::unique_ptr<GameRun> g_run;

}  // namespace

int RunGame(const CommandLine& cl) {
    g_run = std::make_unique<GameRun>(cl);
    const int started = g_run->Start();
    if (started >= 0) {
        g_run.reset();
        return started;
    }
    FrameLoopOptions options;
    options.realtime = cl.video == EngineConfig::Video::Window;
    return RunFrames([] { return g_run->Frame(); },
                     [] {
                         // The status is read before the reset, which destroys the run along with
                         // its world and faults.
                         const int status = g_run->Finish();
                         g_run.reset();
                         return status;
                     },
                     options);
}

}  // namespace game
