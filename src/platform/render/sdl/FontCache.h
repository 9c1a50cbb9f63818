#pragma once
// Internal: the UI font at each pixel size, and the line layout shared by measuring and drawing text.
// The font is DejaVuSans unless the environment variable GAME_FONT names another file. SDL2_ttf needs no
// window.
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng::sdl {

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineHeight = 0;
    int width = 0, height = 0;
};

class FontCache {
public:
    static FontCache& Get();
    // The font at a pixel height (clamped to 4..512), opened on first use; null when the font file is
    // missing.
    TTF_Font* Font(int pixelHeight);
    // Splits at '\n' and, with wrapWidth > 0, at spaces (or inside a word longer than the width).
    TextLayout Layout(std::string_view text, int pixelHeight, int wrapWidth);
    ~FontCache();

private:
    FontCache() = default;
    int LineWidth(TTF_Font* f, const std::string& s, int pixelHeight);
    bool initTried_ = false, initOk_ = false, warned_ = false;
    std::string path_;
    std::vector<std::pair<int, TTF_Font*>> fonts_;
};

}  // namespace eng::sdl
