/*
 * Words a field's numeric limits as a phrase for a message, choosing the form by which ends are
 * finite.
 */
#include "platform/core/Fields.h"

#include <cstdio>

namespace eng {

namespace {
std::string Num(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}
}  // namespace

std::string DescribeLimits(const Limits& l) {
    const bool low = std::isfinite(l.min), high = std::isfinite(l.max);
    // Only the lower end can be open, so the bracket closes with "]": Positive(100000) gives "must
    // be in (0, 100000]".
    if (low && high)
        return "must be in " + std::string(l.minOpen ? "(" : "[") + Num(l.min) + ", " + Num(l.max) + "]";
    if (low && l.min == 0) return l.minOpen ? "must be greater than 0" : "must not be negative";
    if (low) return (l.minOpen ? "must be greater than " : "must be at least ") + Num(l.min);
    if (high) return "must be at most " + Num(l.max);
    return "out of range";
}

}  // namespace eng
