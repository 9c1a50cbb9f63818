#include <cstdio>
#include <string>
#include <vector>

#include "game/CommandLine.h"
#include "game/Runner.h"
#include "platform/app/FrameLoop.h"

namespace {
int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    game::CommandLine cl;
    std::string error;
    if (!game::ParseCommandLine(args, cl, error)) {
        std::fprintf(stderr, "game: %s\n\n%s", error.c_str(), game::UsageText());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", game::UsageText());
        return 0;
    }
    return game::RunGame(cl);
}
}  // namespace

int main(int argc, char** argv) {
    const int status = Main(argc, argv);
    // In the browser a run that reached its frames goes on after main returns and reports its own end.
    if (!eng::FrameLoopRunning()) eng::NotifyRunOver(status);
    return status;
}
