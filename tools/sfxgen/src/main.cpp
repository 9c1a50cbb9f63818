// Synthesizes every sound effect, ambience and loop of the game into WAV files.
//
//   sfxgen OUT_DIR [--doc FILE] [--only NAME]
//
// The same build writes the same bytes on every run: each sound draws from its own generator seeded by its
// name.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "effects.hpp"
#include "recipe.hpp"
#include "signal.hpp"
#include "wav.hpp"

namespace {

using namespace sfx;

// Outcome of one recipe. An empty error means the file was written; otherwise the figures stay at
// 0. The recipe pointer refers into the catalogue, which has to outlive this record.
struct Written {
    const Recipe* recipe = nullptr;
    double seconds = 0.0;
    double peakDb = 0.0;
    double rmsDb = 0.0;
    std::string error;
};

double toDb(double v) {
    // Zero has no logarithm, so silence is reported as a fixed -200 dB instead of minus infinity.
    return v > 0.0 ? 20.0 * std::log10(v) : -200.0;
}

// Shared finishing: one-shots lose any offset and start and end exactly at silence; loops are left as
// rendered so their seam stays intact.
std::string finish(const Recipe& r, Buffer& b) {
    // This check has to come first: peakOf passes over NaN because the comparison inside std::max
    // is false for it, and the feedback in removeDc would spread one bad sample over the rest of
    // the buffer.
    for (float s : b)
        if (!std::isfinite(s)) return "sound " + r.name + ": rendered a non-finite sample";
    if (!r.loop) {
        // The offset goes before the fades, because the high-pass would move the ends away from
        // zero again if it ran after them. The fades cover 13 and 441 samples.
        removeDc(b);
        fadeIn(b, 0.0003);
        fadeOut(b, 0.01);
    }
    // 1e-6 is -120 dBFS. Without this test normalise would blow up rounding residue to full level.
    if (b.empty() || peakOf(b) < 1e-6) return "sound " + r.name + ": rendered silence";
    // Levelling comes last so that the peak and rms are measured on the signal as it is written.
    normalise(b, r.level.peakDb, r.level.maxRmsDb);
    return {};
}

// Renders, finishes, writes and measures one sound. It runs on several threads at once and keeps
// its generators and buffer local; a sound that fails in finish leaves no new file behind.
Written make(const Recipe& r, const std::filesystem::path& outDir) {
    Written w;
    w.recipe = &r;
    Rng rng = Rng::fromName(r.name);
    Buffer b = r.render(rng);
    w.error = finish(r, b);
    if (!w.error.empty()) return w;
    const std::filesystem::path file = outDir / (r.name + ".wav");
    // Dither has its own stream, so it does not depend on how many numbers the recipe drew while
    // rendering.
    Rng dither = Rng::fromName(r.name + "#dither");
    if (!writeWav(file.string(), b, dither)) {
        w.error = "cannot write " + file.string();
        return w;
    }
    w.seconds = toSeconds(b.size());
    w.peakDb = toDb(peakOf(b));
    w.rmsDb = toDb(rmsOf(b));
    return w;
}

// Writes one table row per sound made in this run, in catalogue order, so a run with --only gives
// a table with a single row. main calls it after checking that no sound failed.
void writeDoc(const std::string& path, const std::vector<Written>& list) {
    std::ofstream doc(path, std::ios::trunc);
    double total = 0.0;
    for (const Written& w : list) total += w.seconds;
    char summary[160];
    // Two bytes per mono sample, headers left out: 60 s gives 60 * 44100 * 2 / 1e6, about 5.3 MB.
    std::snprintf(summary, sizeof summary, "%zu files, %.0f s of audio, about %.1f MB as WAV.\n\n",
                  list.size(), total, total * kRate * 2.0 / 1e6);
    doc << "# Sound files\n\n"
        << "Every sound of the game is synthesized at build time by `tools/sfxgen` (target `sfxgen_run`, "
           "hung on\n"
        << "`content`) as 16-bit PCM mono WAV at 44100 Hz, which the build encodes as Ogg Vorbis into\n"
        << "`<build>/content/sound/`. The file name is the sound name plus `.ogg`. Names ending in `_1`,\n"
        << "`_2` are further clips of the name before them, for catalogue entries that pick one of several\n"
        << "clips (footsteps, splashes, bumps, typing). Player footsteps follow the\n"
        << "scene name with its spaces removed; monster sounds are `Monster_<Name>_Ambience`, `_Jumpscare` "
           "and\n"
        << "`_Footsteps`.\n\n"
        << "The generator is deterministic: each sound draws from its own generator seeded by its name, so "
           "the same\n"
        << "sources write the same bytes, whatever the order or number of threads. Loops are seamless: they "
           "are\n"
        << "rendered past their end, periodic layers (tones on whole cycles of the loop, events repeated "
           "every loop)\n"
        << "are crossfaded linearly and noise layers at equal power, after a pre-roll that lets reverbs "
           "settle.\n"
        << "Levels: stings and jumpscares peak at -1 dBFS, effects at -3, UI and footsteps at -6 (each also "
           "capped\n"
        << "in rms), loops at about -22 dBFS rms, the tile sound at -14 dBFS peak; the game sets playing "
           "volumes.\n\n"
        << "To change a sound, edit its recipe in `tools/sfxgen/src/sounds_*.cpp` (one file per family; "
           "shared\n"
        << "building blocks in `voices.hpp`); a new recipe is one `addOne`, `addVariants` or `addLoop` call. "
           "Then\n"
        << "rewrite this list with `sfxgen <out dir> --doc docs/sound.md`.\n\n"
        << summary << "| File | Length | Loop | Peak / RMS (dBFS) | What it is |\n"
        << "|---|---|---|---|---|\n";
    // Holds just the formatted numbers. Name and description are streamed directly, so their
    // length is not bound by this array.
    char line[128];
    for (const Written& w : list) {
        std::snprintf(line, sizeof line, "| %.2f s | %s | %.1f / %.1f | ", w.seconds,
                      w.recipe->loop ? "loop" : "no", w.peakDb, w.rmsDb);
        doc << "| " << w.recipe->name << ".ogg " << line << w.recipe->what << " |\n";
    }
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 when the folder, the catalogue or a sound fails, 0 on
// success.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR [--doc FILE] [--only NAME]\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::string docPath, only;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, fails the bounds test and ends up in the
        // unknown-argument branch.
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
    // With the error_code overload a failure is reported below instead of thrown; a folder that
    // already exists is no error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    const Catalogue catalogue = buildCatalogue();
    // A name is both file name and seed, so two equal names would have two threads writing one
    // file. The check covers the whole catalogue even when --only picks one sound.
    std::set<std::string> names;
    for (const Recipe& r : catalogue)
        if (!names.insert(r.name).second) {
            std::fprintf(stderr, "sfxgen: sound %s is defined twice\n", r.name.c_str());
            return 1;
        }

    // Pointers into catalogue stay valid because it is const and lives until main returns.
    std::vector<const Recipe*> todo;
    for (const Recipe& r : catalogue)
        if (only.empty() || r.name == only) todo.push_back(&r);
    if (todo.empty()) {
        std::fprintf(stderr, "sfxgen: no sound named %s\n", only.c_str());
        return 1;
    }
    // Sounds are independent of each other, so a few threads share them; each result lands in its own slot
    // and the output does not depend on which thread made it.
    std::vector<Written> written(todo.size());
    // next++ hands out each index once, so no two threads touch the same slot. A thread stops when
    // it draws an index past the end.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++) written[i] = make(*todo[i], outDir);
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    // Counting starts at 1 because the main thread works too: with 4 threads the pool holds 3.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The joins must finish before written is read; they also make the workers' results visible
    // here.
    for (std::thread& t : pool) t.join();
    bool failed = false;
    std::uintmax_t bytes = 0;
    // Goes through the whole list before giving up, so one run reports every failed sound.
    for (const Written& w : written) {
        if (!w.error.empty()) {
            std::fprintf(stderr, "sfxgen: %s\n", w.error.c_str());
            failed = true;
        }
        // Computed, not read from disk: a 44-byte header plus two bytes per sample. The rounding
        // in toSamples recovers the sample count from the seconds.
        bytes += 44 + toSamples(w.seconds) * 2;
    }
    if (failed) return 1;
    if (!docPath.empty()) writeDoc(docPath, written);

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("sfxgen: wrote %zu sounds (%.1f MB) to %s in %.0f ms\n", written.size(), bytes / 1e6,
                outDir.string().c_str(), ms);
    return 0;
}
