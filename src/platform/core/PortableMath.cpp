#include "platform/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace eng::math {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in three parts; the first two have 33 bits, so n * part is exact for the n of any angle a game meets.
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kLn2Hi = 0.6931471806019545;  // 32 bits
constexpr double kLn2Lo = -4.2009150726810846e-11;
constexpr double kInvLn2 = 1.4426950408889634;

// Taylor series on |r| <= pi/4, in r squared: the terms beyond these are below 1e-25 of the result.
double SinKernel(double r) {
    const double z = r * r;
    double p = 1.0 / 51090942171709440000.0;  // 1/21!
    p = p * z - 1.0 / 121645100408832000.0;   // 1/19!
    p = p * z + 1.0 / 355687428096000.0;      // 1/17!
    p = p * z - 1.0 / 1307674368000.0;        // 1/15!
    p = p * z + 1.0 / 6227020800.0;           // 1/13!
    p = p * z - 1.0 / 39916800.0;             // 1/11!
    p = p * z + 1.0 / 362880.0;               // 1/9!
    p = p * z - 1.0 / 5040.0;                 // 1/7!
    p = p * z + 1.0 / 120.0;                  // 1/5!
    p = p * z - 1.0 / 6.0;                    // 1/3!
    return r + r * z * p;
}
double CosKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 1124000727777607680000.0;  // 1/22!
    p = p * z + 1.0 / 2432902008176640000.0;     // 1/20!
    p = p * z - 1.0 / 6402373705728000.0;        // 1/18!
    p = p * z + 1.0 / 20922789888000.0;          // 1/16!
    p = p * z - 1.0 / 87178291200.0;             // 1/14!
    p = p * z + 1.0 / 479001600.0;               // 1/12!
    p = p * z - 1.0 / 3628800.0;                 // 1/10!
    p = p * z + 1.0 / 40320.0;                   // 1/8!
    p = p * z - 1.0 / 720.0;                     // 1/6!
    p = p * z + 1.0 / 24.0;                      // 1/4!
    return 1.0 - 0.5 * z + z * z * p;
}

// x = n * pi/2 + r with |r| <= pi/4; returns n mod 4.
int Reduce(double x, double& r) {
    if (std::fabs(x) <= 0.7853981633974483) {
        r = x;
        return 0;
    }
    if (std::fabs(x) < 1e9) {
        const double n = std::nearbyint(x * kTwoOverPi);
        r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
        const long long q = static_cast<long long>(n);
        return int(((q % 4) + 4) % 4);
    }
    // Far angles lose their fraction anyway; fmod keeps the answer the same everywhere.
    const double w = std::fmod(x, 2.0 * kPi);
    return Reduce(w, r);
}

// atan on [0, 1] after halving the angle twice (tan(a/2) = t / (1 + sqrt(1 + t^2))), so |t| <= tan(pi/16)
// and the series t - t^3/3 + t^5/5 - ... has converged below 1e-30 by its 25th term.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    double p = 0.0;
    for (int k = 24; k >= 1; --k) p = p * z + ((k & 1) ? -1.0 : 1.0) / double(2 * k + 1);
    return 4.0 * (t + t * z * p);
}

}  // namespace

void SinCos(double x, double& s, double& c) {
    if (!std::isfinite(x)) {
        s = c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double r;
    const int q = Reduce(x, r);
    const double sr = SinKernel(r), cr = CosKernel(r);
    switch (q) {
        case 0:
            s = sr, c = cr;
            break;
        case 1:
            s = cr, c = -sr;
            break;
        case 2:
            s = -sr, c = -cr;
            break;
        default:
            s = -cr, c = sr;
            break;
    }
}

double Sin(double x) {
    double s, c;
    SinCos(x, s, c);
    return s;
}

double Cos(double x) {
    double s, c;
    SinCos(x, s, c);
    return c;
}

double Atan(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    double r = a <= 1.0 ? AtanUnit(a) : kHalfPi - AtanUnit(1.0 / a);
    return x < 0 ? -r : r;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    const bool negY = std::signbit(y), negX = std::signbit(x);
    if (y == 0.0) return negX ? (negY ? -kPi : kPi) : y;
    if (x == 0.0) return negY ? -kHalfPi : kHalfPi;
    if (std::isinf(x)) {
        if (std::isinf(y)) return (negY ? -1.0 : 1.0) * (negX ? 3.0 * kPi / 4.0 : kPi / 4.0);
        return negX ? (negY ? -kPi : kPi) : (negY ? -0.0 : 0.0);
    }
    if (std::isinf(y)) return negY ? -kHalfPi : kHalfPi;
    const double ay = std::fabs(y), ax = std::fabs(x);
    // The angle of (ax, ay) in the first quadrant, from the smaller ratio for accuracy.
    double a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (negX) a = kPi - a;
    return negY ? -a : a;
}

double Asin(double x) {
    if (std::isnan(x) || x > 1.0 || x < -1.0) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
    if (x < -745.1332191019412) return 0.0;
    const double k = std::nearbyint(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2: the series has converged by r^14
    static constexpr double kInvFactorial[] = {1.0,
                                               1.0,
                                               1.0 / 2.0,
                                               1.0 / 6.0,
                                               1.0 / 24.0,
                                               1.0 / 120.0,
                                               1.0 / 720.0,
                                               1.0 / 5040.0,
                                               1.0 / 40320.0,
                                               1.0 / 362880.0,
                                               1.0 / 3628800.0,
                                               1.0 / 39916800.0,
                                               1.0 / 479001600.0,
                                               1.0 / 6227020800.0,
                                               1.0 / 87178291200.0};
    double p = kInvFactorial[14];
    for (int n = 13; n >= 1; --n) p = p * r + kInvFactorial[n];
    return std::ldexp(1.0 + r * p, int(k));
}

}  // namespace eng::math
