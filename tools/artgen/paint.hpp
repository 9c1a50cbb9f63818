// Small painting helpers shared by the theme generators.
#pragma once

#include <functional>

#include "canvas.hpp"
#include "noise.hpp"

namespace artgen {

using Field = std::function<float(int x, int y)>;

// An image whose every pixel is picked from the ramp by the field value (dithered).
Image paint(int w, int h, const Ramp& ramp, const Field& f, float dither = 1.0f);

// A wandering crack on a seamless tile: a random walk that keeps its heading for a while.
void crack(Image& im, Rng& rng, float x, float y, int length, Rgba dark, Rgba lit);

// Wrap-around blob mask: 1 inside a noisy disc around (cx, cy) of radius r, fading over `soft` pixels.
float blob(int x, int y, float cx, float cy, float r, float soft, float wobble, std::uint32_t seed);

// Glow: composites c with alpha falling from `a` at the centre to 0 at radius r.
void glow(Image& im, float cx, float cy, float r, Rgba c, int a);

// Fills a convex or concave polygon given by its corner points (even-odd rule).
void polygon(Image& im, const std::vector<std::pair<float, float>>& pts, Rgba c);

}  // namespace artgen
