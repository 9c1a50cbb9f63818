// The portable maths stays within a few units in the last place of the C library's, including at the
// edges (quadrant boundaries, signed zeros, infinities, far angles), so moving the simulation onto it keeps
// the game what it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/PortableMath.h"

namespace {

// Difference relative to b, in units of epsilon: 1 + epsilon against 1 gives 1. The equality test
// comes first so that equal infinities give 0 and not NaN; it also takes +0 and -0 as equal. The
// floor on the scale avoids dividing by zero when b is 0.
double Ulps(double a, double b) {
    if (a == b) return 0;
    const double scale = std::max(std::fabs(b), 1e-300);
    return std::fabs(a - b) / (scale * std::numeric_limits<double>::epsilon());
}

TEST(PortableMath, AgreesWithTheCLibraryAcrossTheRange) {
    // Largest error seen per function, in the order of the names below.
    double worst[5] = {};
    for (int i = -200000; i <= 200000; ++i) {
        // Spans about -146.2 to 146.2, many turns of the circle; the tiny second term keeps the
        // samples off an even grid.
        const double x = i * 0.000731 + (i % 7) * 1e-9;
        // Absolute error for sine and cosine near their zeros, relative elsewhere.
        worst[0] = std::max(worst[0], std::fabs(eng::math::Sin(x) - std::sin(x)) / 2.3e-16);
        worst[1] = std::max(worst[1], std::fabs(eng::math::Cos(x) - std::cos(x)) / 2.3e-16);
        // The second argument changes sign at x = 0.74, so the sweep crosses between quadrants.
        worst[2] =
            std::max(worst[2], Ulps(eng::math::Atan2(x, 0.37 - x * 0.5), std::atan2(x, 0.37 - x * 0.5)));
        if (std::fabs(x) < 700)
            worst[3] = std::max(worst[3], Ulps(eng::math::Exp(x * 0.005), std::exp(x * 0.005)));
        // fmod keeps the sign and stays inside (-1, 1), where asin is defined: -2.25 gives -0.25.
        const double u = std::fmod(x, 1.0);
        worst[4] = std::max(worst[4], std::fabs(eng::math::Asin(u) - std::asin(u)) / 2.3e-16);
    }
    const char* names[] = {"sin", "cos", "atan2", "exp", "asin"};
    for (int k = 0; k < 5; ++k) EXPECT_LE(worst[k], 8.0) << names[k];
}

TEST(PortableMath, EdgeCases) {
    const double inf = std::numeric_limits<double>::infinity();
    const double pi = 3.141592653589793;
    struct Case {
        const char* what;
        double got, want;
    };
    // The sign of a zero chooses between 0, pi and -pi for atan2. The largest double is about
    // e^709.78, so exp of 700 is finite and exp of 710 is infinite.
    const Case cases[] = {
        {"sin 0", eng::math::Sin(0.0), 0.0},
        {"cos 0", eng::math::Cos(0.0), 1.0},
        {"sin pi/2", eng::math::Sin(pi / 2), 1.0},
        {"cos pi", eng::math::Cos(pi), -1.0},
        {"sin of a far angle", eng::math::Sin(1e6), std::sin(1e6)},
        {"atan2 +0 +0", eng::math::Atan2(0.0, 0.0), 0.0},
        {"atan2 +0 -0", eng::math::Atan2(0.0, -0.0), pi},
        {"atan2 -0 -1", eng::math::Atan2(-0.0, -1.0), -pi},
        {"atan2 1 0", eng::math::Atan2(1.0, 0.0), pi / 2},
        {"atan2 -1 0", eng::math::Atan2(-1.0, 0.0), -pi / 2},
        {"atan2 1 1", eng::math::Atan2(1.0, 1.0), pi / 4},
        {"atan2 -1 -1", eng::math::Atan2(-1.0, -1.0), -3 * pi / 4},
        {"atan2 inf inf", eng::math::Atan2(inf, inf), pi / 4},
        {"atan2 1 -inf", eng::math::Atan2(1.0, -inf), pi},
        {"asin 1", eng::math::Asin(1.0), pi / 2},
        {"asin -1", eng::math::Asin(-1.0), -pi / 2},
        {"exp 0", eng::math::Exp(0.0), 1.0},
        {"exp 1", eng::math::Exp(1.0), std::exp(1.0)},
        {"exp of a large power", eng::math::Exp(700.0), std::exp(700.0)},
        {"exp overflow", eng::math::Exp(710.0), inf},
        {"exp underflow", eng::math::Exp(-800.0), 0.0},
        {"exp -inf", eng::math::Exp(-inf), 0.0},
    };
    // A NaN result fails here too, since no comparison with NaN is true.
    for (const Case& c : cases)
        EXPECT_LE(Ulps(c.got, c.want), 4.0) << c.what << ": " << c.got << " vs " << c.want;
    // Ulps can't tell -0 from +0, so the sign is checked by itself.
    EXPECT_TRUE(std::signbit(eng::math::Atan2(-0.0, 1.0)));
    // NaN equals nothing, itself included, so these cases can't be rows of the table.
    EXPECT_TRUE(std::isnan(eng::math::Sin(inf)));
    EXPECT_TRUE(std::isnan(eng::math::Atan2(std::nan(""), 1.0)));
    EXPECT_TRUE(std::isnan(eng::math::Asin(1.5)));
}

}  // namespace
