#pragma once
// A UI picture filling its rect: a sprite (stretched, or nine-sliced with `border` source pixels kept at the
// corners) or, without a sprite, the plain colour. `color` multiplies the sprite; alpha fades it. A button or
// other control on the same object tints it by its state (and swaps in its pressedSprite while pressed). With
// `raycastTarget` it takes pointer presses (a panel that must keep presses from the joystick or the controls
// below it). Pixel art stays crisp: a sliced sprite's corners are drawn at a whole number of screen pixels
// per art pixel, and with `pixelPerfect` a simple sprite is drawn, centred and with its aspect, at the
// largest whole multiple of its size that fits the rect (scaled down only when even 1x does not fit). With
// `cover` a simple sprite keeps its aspect and covers the whole rect, centred, what overhangs going past the
// rect's edges: for full-screen pictures, which a portrait screen would otherwise stretch (the screen cuts
// the rest). An image marked `flash` (a full-screen white flash and the like) shows at a fifth of its alpha
// while flashes are reduced (Comfort).
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiElement.h"

namespace eng {

class Sprite;

class Image : public Behaviour, public UiElement {
public:
    enum class Type { Simple, Sliced };
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    Type imageType = Type::Simple;  // "type" is taken by the component's own type name
    float border = 8;               // source pixels of a sliced sprite's corners
    bool preserveAspect = false;
    bool pixelPerfect = false;
    bool cover = false;
    bool raycastTarget = false;
    bool flash = false;

    void Fields(FieldVisitor& v) override;
    void DrawUi(UiPainter& p) override;
    bool IsPointerTarget() const override { return raycastTarget; }
};

}  // namespace eng
