// artgen: writes the game's pixel art as PNG files. Every sprite comes from fixed seeds, so two runs give the
// same bytes.
//
//   artgen OUTDIR                                 write every sprite under OUTDIR
//   artgen --contact-sheet OUT.png [FILTER] [K]   lay the sprites out on one sheet, K times enlarged
//                                                 (default 3); FILTER keeps paths containing any of its
//                                                 comma-separated parts
//   artgen --preview OUT.png PATH [K] [N]         one sprite tiled N by N (default 1), K times enlarged
//   artgen --doc OUT.md                           write the sprite reference table
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "atlas.hpp"

namespace fs = std::filesystem;
using namespace artgen;

// Sprites stay in the order they are added. That order sets the layout of the contact sheet and
// the row order of the reference table.
void Atlas::add(std::string path, Image image, std::string pivot, std::string meaning) {
    sprites_.push_back({std::move(path), std::move(image), std::move(pivot), std::move(meaning)});
}

namespace {

// The order of these calls is visible in the output. writeDoc starts a new heading whenever the
// top folder changes, so sprites that share a folder have to be added one after another or the
// heading repeats.
Atlas buildAll() {
    Atlas atlas;
    addTiles(atlas);
    addCharacters(atlas);
    addMonsters(atlas);
    addJumpscares(atlas);
    addObjects(atlas);
    addEffects(atlas);
    addUi(atlas);
    addScenes(atlas);
    return atlas;
}

// Callback for stb_image_write, which may deliver a PNG in several pieces, so it appends to the
// string behind ctx and does not assign.
void appendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::string*>(ctx);
    out->append(static_cast<const char*>(data), std::size_t(size));
}

std::string encodePng(const Image& im) {
    std::string bytes;
    // The pixels are four bytes each with no padding between rows, so a 24 pixel wide sprite has a
    // row stride of 96 bytes.
    stbi_write_png_to_func(appendBytes, &bytes, im.w(), im.h(), 4, im.pixels().data(), im.w() * 4);
    return bytes;
}

// Leaves files whose bytes are unchanged alone, so their time stamps stay put.
bool writeIfChanged(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    // The size test comes first because it is cheap: the old file is read and compared only when
    // the lengths already match.
    if (fs::exists(file, ec) && fs::file_size(file, ec) == bytes.size()) {
        std::ifstream in(file, std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return true;
    }
    // An error here is dropped through ec. If the folder is really missing, opening the file below
    // fails and the function returns false.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// A failed write is reported and counted but does not stop the loop, so the other sprites are
// still written. One failure is enough to make the exit code 1.
int writeAll(const fs::path& dir) {
    const Atlas atlas = buildAll();
    int failures = 0;
    for (const auto& s : atlas.sprites()) {
        if (!writeIfChanged(dir / s.path, encodePng(s.image))) {
            std::fprintf(stderr, "artgen: cannot write %s\n", (dir / s.path).string().c_str());
            ++failures;
        }
    }
    std::printf("artgen: %zu sprites in %s\n", atlas.sprites().size(), dir.string().c_str());
    return failures == 0 ? 0 : 1;
}

int contactSheet(const fs::path& file, const std::string& filter, int k) {
    const Atlas atlas = buildAll();
    std::vector<std::string> filters;
    std::stringstream list(filter);
    // An empty filter gives no parts, which selects all sprites. An empty part between two commas,
    // as in "a,,b", is contained in any path and so also selects everything.
    for (std::string f; std::getline(list, f, ',');) filters.push_back(f);
    // These point into the atlas, which must stay alive and unchanged until the sheet has been
    // drawn.
    std::vector<const Sprite*> chosen;
    for (const auto& s : atlas.sprites())
        if (filters.empty() || std::any_of(filters.begin(), filters.end(),
                                           [&](const auto& f) { return s.path.find(f) != s.path.npos; }))
            chosen.push_back(&s);
    if (chosen.empty()) {
        std::fprintf(stderr, "artgen: no sprite path contains '%s'\n", filter.c_str());
        return 1;
    }
    // Shelf packing in the atlas order keeps animation frames side by side.
    // Roughly square sheets, but never narrower than the widest sprite.
    const int gap = 6;
    double area = 0;
    int widest = 0;
    for (const auto* s : chosen) {
        area += double(s->image.w() * k + gap) * double(s->image.h() * k + gap);
        widest = std::max(widest, s->image.w() * k + 2 * gap);
    }
    // The factor 1.4 leaves room for the unused ends of shelves. With 100 sprites of 24x24 at k =
    // 3, a cell is 78 pixels, the area 608400 and the width 922. That holds 11 sprites per shelf
    // on 10 shelves, a sheet of 922x786.
    const int width = std::max(widest, int(std::sqrt(area * 1.4)));
    int x = gap, y = gap, shelf = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto* s : chosen) {
        const int w = s->image.w() * k, h = s->image.h() * k;
        // Start a new shelf when the sprite and its right margin no longer fit. The x > gap test
        // stops a sprite that opens a shelf from opening yet another.
        if (x + w + gap > width && x > gap) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        at.emplace_back(x, y);
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    // The loop adds a shelf's height to y only when the next shelf starts, so the last one is
    // added here.
    Image sheet(width, y + shelf + gap);
    // A checkerboard of 12 pixel squares makes transparent areas visible.
    for (int j = 0; j < sheet.h(); ++j)
        for (int i = 0; i < sheet.w(); ++i)
            sheet.set(i, j, ((i / 12 + j / 12) & 1) ? rgb(0x6a6a70) : rgb(0x585860));
    // Entry n of at belongs to entry n of chosen; both were filled in the same order.
    for (std::size_t n = 0; n < chosen.size(); ++n)
        sheet.blit(chosen[n]->image.upscale(k), at[n].first, at[n].second);
    const std::string bytes = encodePng(sheet);
    return writeIfChanged(file, bytes) ? 0 : 1;
}

// One sprite repeated n by n times and enlarged k times, to check seams and details.
int preview(const fs::path& file, const std::string& path, int k, int n) {
    const Atlas atlas = buildAll();
    for (const auto& s : atlas.sprites()) {
        // The path has to match in full, unlike the contact sheet's filter, which accepts a part
        // of it.
        if (s.path != path) continue;
        // Tiling happens at original size and the result is enlarged once. The opaque grey shows
        // through wherever the sprite is transparent.
        Image tiled(s.image.w() * n, s.image.h() * n, rgb(0x58585f));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) tiled.blit(s.image, i * s.image.w(), j * s.image.h());
        return writeIfChanged(file, encodePng(tiled.upscale(k))) ? 0 : 1;
    }
    std::fprintf(stderr, "artgen: no sprite %s\n", path.c_str());
    return 1;
}

int writeDoc(const fs::path& file) {
    const Atlas atlas = buildAll();
    std::ostringstream md;
    md << R"(# Art reference

Every sprite of the game is made by `tools/artgen`, which the build runs into `<build>/content/art/`
(target `artgen_run`, part of `content`). Change the generator, not the PNGs. This file is written by
`artgen --doc docs/art.md`; regenerate it when sprites are added or resized.

## Conventions

- 16 pixels per world unit; draw with nearest-neighbour scaling. All files are RGBA PNGs with transparency.
- A maze tile is 8x8 units: floors are 128x128 and tile seamlessly edge to edge. The `floor_alt` variants keep
  their feature (stain, drain, rug...) away from the edges, so they sit among plain floors without a seam.
- Walls are 128x16 strips, 8 units long and 1 unit thick, horizontal, lit along the top edge and shadowed along
  the bottom; they repeat end to end. Turn them a quarter turn for vertical walls. Corner pieces are 16x16.
- Level Fun's walls and corners are light grey and white so the run-time tint gives their colour.
- Characters and monsters: `<name>_<dir>_<frame>.png`, dir in `down`, `up`, `left`, `right`, frame 0..3.
  Frame 0 is the idle pose and also the first frame of the walk loop 0, 1, 2, 3 (1 and 3 are the strides,
  2 passes with the body a pixel higher). Monster pose arrays are ordered up, right, down, left.
- Light falls from the upper left. Pivots are the sprite centre unless the table says otherwise.
- Monster sizes: smiler, partypooper, papermask, skinstealer and clump 24x24; hound and party-goer 20x20;
  the player 16x16.
- `artgen --contact-sheet OUT.png [FILTER] [K]` lays sprites out on one sheet (K times enlarged);
  `artgen --preview OUT.png PATH [K] [N]` shows one sprite tiled N by N, to check seams.

## Files
)";
    std::string section;
    for (const auto& s : atlas.sprites()) {
        // For "monsters/x.png" this is "monsters". A path without a slash gives npos, so the whole
        // path becomes the heading.
        const std::string top = s.path.substr(0, s.path.find('/'));
        if (top != section) {
            section = top;
            md << "\n### " << top << "/\n\n| File | Size (px) | Pivot | What it is |\n|---|---|---|---|\n";
        }
        md << "| `" << s.path << "` | " << s.image.w() << "x" << s.image.h() << " | " << s.pivot << " | "
           << s.meaning << " |\n";
    }
    // Unlike writeIfChanged, this creates no folders and rewrites the file on each run, so the
    // target folder must exist.
    std::ofstream out(file);
    out << md.str();
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // atoi gives 0 for text that is not a number, and max lifts that and negative values to 1, so
    // the image code gets a scale of at least 1.
    if (mode == "--contact-sheet" && argc >= 3)
        return contactSheet(argv[2], argc >= 4 ? argv[3] : "",
                            argc >= 5 ? std::max(1, std::atoi(argv[4])) : 3);
    if (mode == "--preview" && argc >= 4)
        return preview(argv[2], argv[3], argc >= 5 ? std::max(1, std::atoi(argv[4])) : 4,
                       argc >= 6 ? std::max(1, std::atoi(argv[5])) : 1);
    if (mode == "--doc" && argc == 3) return writeDoc(argv[2]);
    // A leading dash is refused, so a mistyped option leads to the usage text and not to a folder
    // of that name.
    if (argc == 2 && !mode.empty() && mode[0] != '-') return writeAll(argv[1]);
    std::fprintf(
        stderr,
        "usage: artgen OUTDIR | --contact-sheet OUT.png [FILTER] [K] | --preview OUT.png PATH [K] [N] | "
        "--doc OUT.md\n");
    // Exit code 2 means bad arguments, while 1 means that the requested work failed.
    return 2;
}
