#pragma once
// ValueRange: the values an authored number may take. Every number content
// authors has one: the range its field is registered with
// (.Field("cost", &PurchaseSpot::cost, {1, 1e9})), else the default of its
// kind, so that no authored number can crash the arithmetic that uses it:
//   integers  from -1,000,000,000 to 1,000,000,000 (a sum of two still fits
//             32 bits), within the range of the field's own type;
//   floats    from -1,000,000 to 1,000,000 (finite; a product with a small
//             count, or the whole part of one, still fits 32 bits).
// A range applies to a number, to every component of a vector and to every
// element of a list or fixed array of them. A value outside it is a load
// error at its JSON path: "expected a number from 0 to 100, got 1e+10".
#include <string>

namespace engine {

struct ValueRange {
    double min = 0.0;
    double max = 0.0;
    // The lower end itself is refused ("above 0"): a speed or a health.
    bool aboveMin = false;

    static constexpr double kIntegerLimit = 1e9;
    static constexpr double kFloatLimit = 1e6;
    static constexpr ValueRange Integers() { return {-kIntegerLimit, kIntegerLimit}; }
    static constexpr ValueRange Floats() { return {-kFloatLimit, kFloatLimit}; }
    // Every bit of a 32-bit mask (layers): the whole range of its type.
    static constexpr ValueRange Mask() { return {-2147483648.0, 4294967295.0}; }
    static constexpr ValueRange Above(double min, double max) { return {min, max, true}; }

    bool Contains(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
    // "from 0 to 100", "above 0 and at most 100".
    std::string Describe() const;
};

}  // namespace engine
