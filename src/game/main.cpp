#include <cstdio>
#include <string>
#include <vector>

#include "game/CommandLine.h"
#include "game/Runner.h"

int main(int argc, char** argv) {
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
