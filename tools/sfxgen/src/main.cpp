// Synthesizes every sound effect, ambience and loop of the game into WAV files.
//
//   sfxgen OUT_DIR [--doc FILE] [--only NAME]
//
// The same build writes the same bytes on every run: each sound draws from its own generator seeded by its name.

#include "effects.hpp"
#include "recipe.hpp"
#include "signal.hpp"
#include "wav.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using namespace sfx;

struct Written {
    const Recipe* recipe;
    double seconds;
    double peakDb;
    double rmsDb;
};

// Shared finishing: one-shots lose any offset and start and end exactly at silence; loops are left as rendered
// so their seam stays intact.
bool finish(const Recipe& r, Buffer& b) {
    for (float s : b)
        if (!std::isfinite(s)) {
            std::fprintf(stderr, "sfxgen: sound %s: rendered a non-finite sample\n", r.name.c_str());
            return false;
        }
    if (!r.loop) {
        removeDc(b);
        fadeIn(b, 0.0003);
        fadeOut(b, 0.01);
    }
    if (b.empty() || peakOf(b) < 1e-6) {
        std::fprintf(stderr, "sfxgen: sound %s: rendered silence\n", r.name.c_str());
        return false;
    }
    normalise(b, r.level.peakDb, r.level.maxRmsDb);
    return true;
}

double toDb(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -200.0; }

void writeDoc(const std::string& path, const std::vector<Written>& list) {
    std::ofstream doc(path, std::ios::trunc);
    doc << "# Sound files\n\n"
        << "Every sound of the game is synthesized at build time by `tools/sfxgen` (target `sfxgen_run`, part of\n"
        << "`content`) into `<build>/content/sound/`: 16-bit PCM mono WAV at 44100 Hz. The file name is the sound\n"
        << "name plus `.wav`; names ending in `_1`, `_2` are further variants of the name before them, for a\n"
        << "catalogue entry with several clips. The generator is deterministic: the same sources write the same\n"
        << "bytes. Loops are seamless (their tail is crossfaded into their head) and are written at a lower level\n"
        << "than one-shots; the game sets the playing volume.\n\n"
        << "This list is written by the generator itself: `sfxgen <out dir> --doc docs/sound.md`.\n\n"
        << "| File | Length | Loop | Peak / RMS (dBFS) | What it is |\n"
        << "|---|---|---|---|---|\n";
    char line[128];
    for (const Written& w : list) {
        std::snprintf(line, sizeof line, "| %.2f s | %s | %.1f / %.1f | ", w.seconds, w.recipe->loop ? "loop" : "no",
                      w.peakDb, w.rmsDb);
        doc << "| " << w.recipe->name << ".wav " << line << w.recipe->what << " |\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR [--doc FILE] [--only NAME]\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::string docPath, only;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--doc" && i + 1 < argc) {
            docPath = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "sfxgen: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    const Catalogue catalogue = buildCatalogue();
    std::set<std::string> names;
    for (const Recipe& r : catalogue)
        if (!names.insert(r.name).second) {
            std::fprintf(stderr, "sfxgen: sound %s is defined twice\n", r.name.c_str());
            return 1;
        }

    std::vector<Written> written;
    std::uintmax_t bytes = 0;
    for (const Recipe& r : catalogue) {
        if (!only.empty() && r.name != only) continue;
        Rng rng = Rng::fromName(r.name);
        Buffer b = r.render(rng);
        if (!finish(r, b)) return 1;
        const std::filesystem::path file = outDir / (r.name + ".wav");
        Rng dither = Rng::fromName(r.name + "#dither");
        if (!writeWav(file.string(), b, dither)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        bytes += 44 + b.size() * 2;
        written.push_back({&r, toSeconds(b.size()), toDb(peakOf(b)), toDb(rmsOf(b))});
    }
    if (!docPath.empty()) writeDoc(docPath, written);

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("sfxgen: wrote %zu sounds (%.1f MB) to %s in %.0f ms\n", written.size(), bytes / 1e6,
                outDir.string().c_str(), ms);
    return 0;
}
