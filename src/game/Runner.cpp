#include "game/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "flow/FinalTimeUI.h"
#include "flow/PauseMenu.h"
#include "game/Autoplay.h"
#include "game/AutoplayGoals.h"
#include "game/GameTypes.h"
#include "platform/app/Application.h"
#include "platform/app/Platform.h"
#include "platform/app/RunReport.h"
#include "platform/content/Content.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {
using namespace eng;

namespace {
bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }
}  // namespace

int RunGame(const CommandLine& cl) {
    bool ok = true;
    ConsoleLogSink console(Log::ParseLevel(cl.logLevel, &ok));
    Log::AddSink(&console);
    struct SinkGuard {
        LogSink* s;
        ~SinkGuard() { Log::RemoveSink(s); }
    } guard{&console};

    Content::Get().UseDefaultRoots(cl.contentDir);
    RegisterAllTypes();
    World world;

    if (cl.listScenes) {
        if (!SceneFile::Install(world.Scenes())) return 2;
        auto& list = world.Scenes().BuildList();
        for (size_t i = 0; i < list.size(); ++i) std::printf("%zu %s (%s)\n", i, list[i].name.c_str(), list[i].path.c_str());
        return 0;
    }

    Random::InitState(cl.seed);
    Time::Reset();
    Time::timeScale = cl.timeScale;
    PauseMenu::unpausedTimeScale = cl.timeScale;  // the menus unpause to the run's own scale
    bool windowed = cl.video == EngineConfig::Video::Window;
    Time::SetWallClock(windowed);
    Application::suppressBrowser = !windowed;

    EngineConfig cfg;
    cfg.video = cl.video;
    // An audio driver chosen explicitly (e.g. SDL_AUDIODRIVER=disk to record the mix) opens the device for
    // offscreen runs too; "dummy" (the tests' setting) stays silent.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const bool chosenDriver = driver && *driver && std::string(driver) != "dummy";
    cfg.audio = windowed || (cl.video == EngineConfig::Video::Offscreen && chosenDriver);
    cfg.screenshots = cl.screenshots;
    InstallPlatformModules(world, cfg);
    if (!SceneFile::Install(world.Scenes())) {
        std::fprintf(stderr, "game: the content's build list or layers are broken (see the errors above)\n");
        return 2;
    }
    RunReport::Get().Reset();
    world.Scenes().sceneLoaded.Subscribe([&](Scene* s, LoadSceneMode mode) {
        if (mode != LoadSceneMode::Single) return;
        RunReport::Get().BeginScene(s->buildIndex, s->name);
        if (cl.autoplay) AttachAutoplay(world);
    });
    if (cl.autoplay) SetAutoplayRestarts(cl.runs - 1);

    Scene* first = IsNumber(cl.scene) ? world.Scenes().LoadSceneNow(std::stoi(cl.scene))
                                      : world.Scenes().LoadSceneNow(cl.scene);
    if (!first) {
        std::fprintf(stderr, "game: cannot start scene '%s'\n", cl.scene.c_str());
        return 2;
    }

    using clock = std::chrono::steady_clock;
    auto wallStart = clock::now();
    auto last = wallStart;
    long frames = 0;
    int runsDone = 0;
    std::string exit = "quit";
    const float fixedDt = float(cl.fixedDt);
    while (true) {
        auto t0 = clock::now();
        float dt = fixedDt;
        if (windowed) {
            dt = std::chrono::duration<float>(t0 - last).count();
            if (frames == 0) dt = 1.0f / 60.0f;
            last = t0;
        }
        world.Frame(dt);
        auto t1 = clock::now();
        RunReport::Get().RecordFrame(std::chrono::duration<double, std::milli>(t1 - t0).count());
        RunReport::Get().CountFrame();
        ++frames;
        if (Application::IsQuitRequested()) {
            exit = Application::QuitReason();
            break;
        }
        // A bot's play-through is over once the ending has shown the final time; the ending menu itself stays
        // open, and the bot restarts from it while play-throughs are left.
        if (cl.autoplay && FinalTimeUI::endingReached) {
            RunReport::Get().EndRun({{"run", ++runsDone},
                                     {"finalTime", FinalTimeUI::LabelText()},
                                     {"simulatedSeconds", Time::unscaledTime}});
            if (runsDone >= cl.runs) {
                exit = "ending";
                break;
            }
            FinalTimeUI::endingReached = false;
        }
        if (cl.frames > 0 && frames >= cl.frames) {
            exit = "frames";
            break;
        }
        if (cl.seconds > 0 && Time::unscaledTime + 1e-9 >= cl.seconds) {
            exit = "seconds";
            break;
        }
        if (windowed && Application::targetFrameRate > 0) {
            auto want = std::chrono::duration<double>(1.0 / Application::targetFrameRate);
            auto spent = clock::now() - t0;
            if (spent < want) std::this_thread::sleep_for(want - spent);
        }
    }
    double wall = std::chrono::duration<double>(clock::now() - wallStart).count();
    if (!cl.report.empty()) {
        auto r = RunReport::Get().Build(frames, Time::unscaledTime, wall, cl.seed, exit);
        if (!RunReport::Get().Write(cl.report, r)) {
            std::fprintf(stderr, "game: cannot write the report to %s\n", cl.report.c_str());
            return 3;
        }
    }
    return 0;
}

}  // namespace game
