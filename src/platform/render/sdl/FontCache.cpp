/*
 * Opens the UI font at the pixel sizes asked for and breaks text into measured lines. Layout takes
 * its font from Font, which starts SDL2_ttf on first use and keeps opened sizes in a list, and
 * measures through LineWidth. Without a font the layout still works on estimated widths, so
 * callers get usable sizes but nothing to draw with.
 */
#include "platform/render/sdl/FontCache.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"

namespace eng::sdl {
namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Steps over one character by skipping continuation bytes (10xxxxxx): from the start of a two-byte
// "é" it returns 2.
size_t Utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}
}  // namespace

FontCache& FontCache::Get() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // Fonts are closed by TTF_Quit at exit anyway; closing here after TTF_Quit would be a use after free.
    if (initOk_ && TTF_WasInit()) {
        for (auto& f : fonts_) TTF_CloseFont(f.second);
        TTF_Quit();
    }
}

TTF_Font* FontCache::Font(int px) {
    // Clamped before the lookup, so requests for 600 and 512 share one entry.
    px = std::clamp(px, 4, 512);
    for (auto& f : fonts_)
        if (f.first == px) return f.second;
    // Start-up is tried once, and the font path is fixed at that moment; later changes to
    // GAME_FONT have no effect.
    if (!initTried_) {
        initTried_ = true;
        initOk_ = TTF_Init() == 0;
        const char* env = std::getenv("GAME_FONT");
        path_ = env && *env ? env : kDefaultFont;
        if (!initOk_) Log::Error(std::string("text: cannot start SDL2_ttf: ") + TTF_GetError());
    }
    if (!initOk_) return nullptr;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
    if (!f) {
        // Opening is tried again on later calls, but the error is logged once.
        if (!warned_) Log::Error("text: cannot open the font " + path_ + ": " + TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace_back(px, f);
    return f;
}

int FontCache::LineWidth(TTF_Font* f, const std::string& s, int px) {
    if (s.empty()) return 0;
    if (!f) return int(float(s.size()) * float(px) * 0.55f);  // no font: a rough estimate keeps layout sane
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

TextLayout FontCache::Layout(std::string_view text, int px, int wrapWidth) {
    TextLayout out;
    TTF_Font* f = Font(px);
    out.lineHeight = f ? TTF_FontLineSkip(f) : px;
    auto push = [&](std::string line) {
        out.widths.push_back(LineWidth(f, line, px));
        out.lines.push_back(std::move(line));
    };
    size_t start = 0;
    // With <=, a trailing newline still yields its empty last line: "a\n" gives "a" and "", and an
    // empty text gives one empty line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (wrapWidth <= 0 || LineWidth(f, para, px) <= wrapWidth) {
            push(para);
        } else {
            // Greedy word wrap; a word wider than the line is cut between characters.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                // Skips a single space, so a double space yields an empty word, and joining that
                // back keeps the second space within a line.
                i = sp == std::string::npos ? para.size() : sp + 1;
                std::string trial = line.empty() ? word : line + " " + word;
                if (LineWidth(f, trial, px) <= wrapWidth) {
                    line = std::move(trial);
                    continue;
                }
                if (!line.empty()) push(std::move(line));
                line.clear();
                while (LineWidth(f, word, px) > wrapWidth) {
                    // At least one character is taken per round, so the loop ends even when a
                    // single character is wider than wrapWidth.
                    size_t cut = Utf8Next(word, 0);
                    while (cut < word.size()) {
                        size_t next = Utf8Next(word, cut);
                        if (LineWidth(f, word.substr(0, next), px) > wrapWidth) break;
                        cut = next;
                    }
                    push(word.substr(0, cut));
                    word.erase(0, cut);
                }
                // What is left of a cut word starts the next line, and following words may still
                // join it.
                line = std::move(word);
            }
            if (!line.empty() || out.lines.empty()) push(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    for (int w : out.widths) out.width = std::max(out.width, w);
    out.height = out.lineHeight * int(out.lines.size());
    return out;
}

}  // namespace eng::sdl
