#include "platform/camera/Screen.h"

namespace eng {
namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
void Screen::SetSize(int w, int h) {
    if (w > 0) gWidth = w;
    if (h > 0) gHeight = h;
}
}  // namespace eng
