// artgen: writes the game's pixel art as PNG files. Every sprite comes from fixed seeds, so two runs give the
// same bytes.
//
//   artgen OUTDIR                                 write every sprite under OUTDIR
//   artgen --contact-sheet OUT.png [PREFIX] [K]   lay the sprites (optionally only those under PREFIX) out
//                                                 on one sheet, K times enlarged (default 3)
//   artgen --doc OUT.md                           write the sprite reference table
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "atlas.hpp"

namespace fs = std::filesystem;
using namespace artgen;

void Atlas::add(std::string path, Image image, std::string pivot, std::string meaning) {
    sprites_.push_back({std::move(path), std::move(image), std::move(pivot), std::move(meaning)});
}

namespace {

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

void appendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::string*>(ctx);
    out->append(static_cast<const char*>(data), std::size_t(size));
}

std::string encodePng(const Image& im) {
    std::string bytes;
    stbi_write_png_to_func(appendBytes, &bytes, im.w(), im.h(), 4, im.pixels().data(), im.w() * 4);
    return bytes;
}

// Leaves files whose bytes are unchanged alone, so their time stamps stay put.
bool writeIfChanged(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    if (fs::exists(file, ec) && fs::file_size(file, ec) == bytes.size()) {
        std::ifstream in(file, std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return true;
    }
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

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

int contactSheet(const fs::path& file, const std::string& prefix, int k) {
    const Atlas atlas = buildAll();
    std::vector<const Sprite*> chosen;
    for (const auto& s : atlas.sprites())
        if (s.path.rfind(prefix, 0) == 0) chosen.push_back(&s);
    if (chosen.empty()) {
        std::fprintf(stderr, "artgen: no sprite path starts with '%s'\n", prefix.c_str());
        return 1;
    }
    // Shelf packing in the atlas order keeps animation frames side by side.
    const int gap = 6, width = 1536;
    int x = gap, y = gap, shelf = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto* s : chosen) {
        const int w = s->image.w() * k, h = s->image.h() * k;
        if (x + w + gap > width && x > gap) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        at.emplace_back(x, y);
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    Image sheet(width, y + shelf + gap);
    for (int j = 0; j < sheet.h(); ++j)
        for (int i = 0; i < sheet.w(); ++i)
            sheet.set(i, j, ((i / 12 + j / 12) & 1) ? rgb(0x6a6a70) : rgb(0x585860));
    for (std::size_t n = 0; n < chosen.size(); ++n) sheet.blit(chosen[n]->image.upscale(k), at[n].first, at[n].second);
    const std::string bytes = encodePng(sheet);
    return writeIfChanged(file, bytes) ? 0 : 1;
}

int writeDoc(const fs::path& file) {
    const Atlas atlas = buildAll();
    std::ostringstream md;
    md << "| File | Size (px) | Pivot | What it is |\n|---|---|---|---|\n";
    for (const auto& s : atlas.sprites())
        md << "| `" << s.path << "` | " << s.image.w() << "×" << s.image.h() << " | " << s.pivot << " | "
           << s.meaning << " |\n";
    std::ofstream out(file);
    out << md.str();
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--contact-sheet" && argc >= 3)
        return contactSheet(argv[2], argc >= 4 ? argv[3] : "", argc >= 5 ? std::max(1, std::atoi(argv[4])) : 3);
    if (mode == "--doc" && argc == 3) return writeDoc(argv[2]);
    if (argc == 2 && !mode.empty() && mode[0] != '-') return writeAll(argv[1]);
    std::fprintf(stderr,
                 "usage: artgen OUTDIR | artgen --contact-sheet OUT.png [PREFIX] [SCALE] | artgen --doc OUT.md\n");
    return 2;
}
