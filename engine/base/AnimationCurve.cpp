#include "engine/base/AnimationCurve.h"

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || !(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite basis; the slopes are per unit of time, so they scale with the span.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

std::optional<std::pair<size_t, std::string>> AnimationCurve::Check() const {
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time))
            return std::make_pair(i, "key times must rise: key " + std::to_string(i) + " is at " +
                                         std::to_string(keys[i].time) + ", not after " +
                                         std::to_string(keys[i - 1].time));
    return std::nullopt;
}

}  // namespace engine
