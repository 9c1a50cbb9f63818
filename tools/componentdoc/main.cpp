// componentdoc: writes the component reference (docs/components.md) from the type registry.
// `componentdoc PATH` writes the page to PATH; with no argument it prints it.
#include <cstdio>
#include <string>

#include "game/ComponentsDoc.h"
#include "platform/core/WriteFile.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: componentdoc [PATH]\n");
        return 2;
    }
    const std::string page = game::ComponentsDoc();
    if (argc == 1) {
        std::fwrite(page.data(), 1, page.size(), stdout);
        return 0;
    }
    std::string error;
    if (!eng::WriteWholeFile(argv[1], page, error)) {
        std::fprintf(stderr, "componentdoc: cannot write %s: %s\n", argv[1], error.c_str());
        return 3;
    }
    return 0;
}
