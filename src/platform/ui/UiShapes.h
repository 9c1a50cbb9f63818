#pragma once
// Plain shapes made in code, for controls drawn without art: a soft disc and a rounded box (white, tint
// them).
namespace eng {
class Sprite;
namespace UiShapes {
const Sprite* Disc();
const Sprite* Ring();
// Nine-slice it with UiShapes::kBoxBorder.
const Sprite* RoundedBox();
inline constexpr float kBoxBorder = 12;
}  // namespace UiShapes
}  // namespace eng
