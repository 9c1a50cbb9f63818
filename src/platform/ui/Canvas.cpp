/*
 * Scales, draws and hit-tests a tree of UI elements. Enabling a canvas enters it in the overlays,
 * the pointer blockers and a file-local registry; disabling or destroying it takes it out of all
 * three. Drawing and hit-testing share one tree walk, so the target drawn last is the one that
 * gets the pointer. TopmostAt consults PointerBlockers first, then tries the registered canvases
 * from the highest down.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElement.h"

namespace eng {
namespace {
// Enabled canvases in order of enabling (ties of sortingOrder draw in that order, like the overlays).
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}

// Walks the canvas's own elements in drawing order; nested canvases are left to themselves.
template <class F>
void Walk(const SceneObject* o, bool root, F& fn) {
    if (!o->activeInHierarchy()) return;
    // The root flag lets the walk start on the canvas's own object, which would otherwise stop it
    // here.
    if (!root && o->GetComponent<Canvas>()) return;
    for (auto& c : o->Components())
        if (c->enabled())
            if (auto* e = dynamic_cast<UiElement*>(c.get())) fn(e, o);
    // Children come after their parent's components and later siblings after earlier ones, so they
    // draw on top.
    for (size_t i = 0; i < o->ChildCount(); ++i) Walk(o->GetChild(i), false, fn);
}
}  // namespace
Canvas::~Canvas() {
    Overlays::Remove(this);
    PointerBlockers::Remove(this);
    std::erase(Registry(), this);
}

void Canvas::Fields(FieldVisitor& v) {
    v.Enum("scaleMode", scaleMode, {"ShorterSide", "MatchWidthOrHeight"});
    v("referenceWidth", referenceWidth);
    v("referenceHeight", referenceHeight);
    v("match", match);
    v("minUnitDp", minUnitDp);
    v("sortingOrder", sortingOrder);
}

std::string Canvas::Validate() const {
    // The negated comparisons also reject NaN, which would pass a plain <= 0 test.
    if (!(referenceHeight > 0)) return "referenceHeight must be above 0";
    if (!(referenceWidth > 0)) return "referenceWidth must be above 0";
    if (!(match >= 0 && match <= 1)) return "match must be in [0, 1]";
    if (!(minUnitDp >= 0 && minUnitDp <= 16)) return "minUnitDp must be in [0, 16]";
    return {};
}

void Canvas::OnEnable() {
    Overlays::Add(this);
    PointerBlockers::Add(this);
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    Overlays::Remove(this);
    PointerBlockers::Remove(this);
    std::erase(Registry(), this);
}

float Canvas::ScaleFactor() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    float s = 1;
    if (scaleMode == ScaleMode::ShorterSide) {
        // A 1080x1920 screen with the 1280x720 reference gives 1080 / 720 = 1.5.
        s = std::min(w, h) / std::min(referenceWidth, referenceHeight);
    } else {
        // At twice the reference width and the same height, the logs are 1 and 0; match 0.5 gives
        // 2^0.5, about 1.41.
        const float lw = std::log2(w / referenceWidth), lh = std::log2(h / referenceHeight);
        s = std::exp2(lw + (lh - lw) * match);
    }
    // With minUnitDp 0.75 and a pixel ratio of 3, the scale never drops below 2.25.
    return std::max(s, minUnitDp * Screen::pixelRatio());
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

Rect Canvas::SafeRect() const {
    const float s = ScaleFactor();
    const Insets in = Screen::safeAreaInsets();
    const Vec2 size = Size();
    return {in.left / s, in.bottom / s, size.x - (in.left + in.right) / s, size.y - (in.top + in.bottom) / s};
}

void Canvas::DrawOverlay(OverlayContext& ctx) {
    if (!isActiveAndEnabled()) return;
    UiPainter p{ctx, ScaleFactor(), float(ctx.ScreenHeight())};
    auto draw = [&p](UiElement* e, const SceneObject*) { e->DrawUi(p); };
    Walk(gameObject(), true, draw);
}

UiElement* Canvas::TopmostInThis(Vec2 pos) const {
    UiElement* hit = nullptr;
    auto test = [&](UiElement* e, const SceneObject* o) {
        // No early exit: each later match replaces the earlier one, leaving the topmost.
        if (e->IsPointerTarget() && UiLayout::ScreenRectOf(o).Contains(pos)) hit = e;
    };
    Walk(gameObject(), true, test);
    return hit;
}

bool Canvas::BlocksPointer(Vec2 pos) const {
    return isActiveAndEnabled() && TopmostInThis(pos) != nullptr;
}

std::vector<Canvas*> Canvas::Enabled() {
    // Sorts a copy, so the registry keeps the enabling order that the stable sort uses for ties.
    std::vector<Canvas*> r = Registry();
    std::stable_sort(r.begin(), r.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return r;
}

UiElement* Canvas::TopmostAt(Vec2 pos) {
    if (PointerBlockers::BlocksOverCanvases(pos)) return nullptr;
    auto all = Enabled();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (UiElement* e = (*it)->TopmostInThis(pos)) return e;
    return nullptr;
}

}  // namespace eng
