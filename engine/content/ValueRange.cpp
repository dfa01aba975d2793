#include "engine/content/ValueRange.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Whole numbers as integers ("1000000000"), others as the shortest decimal.
std::string Number(double v) {
    char text[32];
    if (std::abs(v) < 1e15 && v == std::floor(v))
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

std::string ValueRange::Describe() const {
    if (aboveMin) return "above " + Number(min) + " and at most " + Number(max);
    return "from " + Number(min) + " to " + Number(max);
}

}  // namespace engine
