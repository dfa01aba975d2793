#pragma once
// AnimationCurve: a value over time given by keys, each a time, a value and
// the slopes arriving at it (inTangent) and leaving it (outTangent). Between
// two keys the curve is the cubic Hermite segment through both values with
// those slopes; before the first key it holds the first value and after the
// last the last one. A curve without keys is 0 everywhere, a single key its
// value. Key times rise strictly (Check says which one does not).
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per time) arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
public:
    std::vector<CurveKey> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> k) : keys(std::move(k)) {}
    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The same value everywhere.
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;
    // The index of the first key whose time does not rise above the one
    // before, with the reason; nothing when the keys are in order.
    std::optional<std::pair<size_t, std::string>> Check() const;
};

}  // namespace engine
