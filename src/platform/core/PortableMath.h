#pragma once
// Sine, cosine, arc tangent, arc sine and exponential that give the same bits on every platform. The C
// libraries of the desktop and the browser round these differently in the last place, and one such bit in a
// position or an angle grows, frames later, into another game from the same seed. Everything that feeds the
// simulation uses these; drawing and mixing may use the standard ones.
//
// Built from +, -, *, / and sqrt only (all exactly rounded by IEEE 754), with contraction into fused
// multiply-adds turned off for the whole build. Accurate to a few units in the last place.
namespace eng::math {

double Sin(double x);
double Cos(double x);
void SinCos(double x, double& s, double& c);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Exp(double x);

inline float Sin(float x) {
    return float(Sin(double(x)));
}
inline float Cos(float x) {
    return float(Cos(double(x)));
}
inline float Atan2(float y, float x) {
    return float(Atan2(double(y), double(x)));
}
inline float Exp(float x) {
    return float(Exp(double(x)));
}

}  // namespace eng::math
