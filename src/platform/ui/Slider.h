#pragma once
// A horizontal slider from `minValue` (left) to `maxValue` (right). A press on it moves the knob under the
// pointer and dragging follows; every change of `value` raises `onValueChanged(value)`. Bound methods without
// a fixed argument receive the value.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Sprite;

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Sprite* trackSprite = nullptr;
    Sprite* knobSprite = nullptr;
    Color trackColor{1, 1, 1, 0.22f};
    Color fillColor{0.93f, 0.80f, 0.40f, 1};
    Color knobColor{1, 1, 1, 1};

    UiEvent<float> onValueChanged;

    void Fields(FieldVisitor& v) override;
    std::string Validate() const override;
    void Awake() override;
    void DrawUi(UiPainter& p) override;

    float normalizedValue() const;
    // Clamped to the range (and rounded with wholeNumbers); SetValue raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

protected:
    void OnPointerDown(Vec2 pos) override;
    void OnPointerDrag(Vec2 pos) override;

private:
    float Clean(float v) const;
    // The knob's travel in input pixels: x of its centre at min and at max.
    void Travel(const Rect& r, float& x0, float& x1) const;
};

}  // namespace eng
