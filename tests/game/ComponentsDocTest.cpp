// The committed component reference is what the type registry gives today, so it cannot go stale.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/ComponentsDoc.h"

namespace {

std::string Line(const std::string& text, size_t number) {
    std::istringstream in(text);
    std::string line;
    for (size_t i = 1; std::getline(in, line); ++i)
        if (i == number) return line;
    return "(end of file)";
}

TEST(GameComponentsDoc, CommittedPageMatchesTheRegistry) {
    const std::string path = std::string(TEST_FIXTURES) + "/../../docs/components.md";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing: run `" << game::kComponentsDocCommand << "`";
    std::ostringstream committed;
    committed << in.rdbuf();
    const std::string generated = game::ComponentsDoc();
    if (committed.str() == generated) return;
    // Name the first line that differs, so a stale page says where without a diff tool.
    size_t line = 1;
    for (size_t i = 0;
         i < std::min(committed.str().size(), generated.size()) && committed.str()[i] == generated[i]; ++i)
        if (generated[i] == '\n') ++line;
    ADD_FAILURE() << "docs/components.md differs from the type registry at line " << line
                  << ":\n  committed: " << Line(committed.str(), line)
                  << "\n  generated: " << Line(generated, line) << "\nRegenerate it with `"
                  << game::kComponentsDocCommand << "` and commit it.";
}

}  // namespace
