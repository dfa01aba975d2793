#include "engine/content/ContentValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"

namespace engine::content_detail {

namespace {
const char* const kAxes[] = {"x", "y", "z", "w"};

// "#RRGGBB" or "#RRGGBBAA" into 0-1 channels.
bool ParseHexColour(const std::string& text, float* out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Gathered locally so that bad text leaves out untouched; alpha stays 1 when only six digits
    // are given.
    float channels[4] = {0, 0, 0, 1};
    // Each step takes two digits: "#80FF00" gives 128, 255 and 0, stored as about 0.502, 1 and 0.
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char ch = text[k];
            int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        channels[c] = static_cast<float>(v) / 255.0f;
    }
    for (int i = 0; i < 4; ++i) out[i] = channels[i];
    return true;
}
}  // namespace

double ReadNumber(const nlohmann::json& value, ReadContext& ctx) {
    if (!value.is_number()) ctx.Fail("a number", value);
    return value.get<double>();
}

// The negated comparison also refuses NaN, which a plain "greater than max" test would let
// through.
float ReadFloat(const nlohmann::json& value, ReadContext& ctx) {
    const double d = ReadNumber(value, ctx);
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        ctx.Fail("a number within the range of a float", value);
    return static_cast<float>(d);
}

float ReadFloatIn(const nlohmann::json& value, const ValueRange* range, ReadContext& ctx) {
    const float f = ReadFloat(value, ctx);
    const ValueRange& r = range ? *range : ValueRange::Floats();
    if (!r.Contains(f)) ctx.Fail("a number " + r.Describe(), value);
    return f;
}

double ReadNumberIn(const nlohmann::json& value, const ValueRange* range, ReadContext& ctx) {
    const double d = ReadNumber(value, ctx);
    const ValueRange& r = range ? *range : ValueRange::Floats();
    if (!r.Contains(d)) ctx.Fail("a number " + r.Describe(), value);
    return d;
}

std::pair<long long, long long> IntegerBounds(const ValueRange* range, long double typeMin, long double typeMax) {
    const ValueRange& r = range ? *range : ValueRange::Integers();
    long double min = std::ceil(static_cast<long double>(r.min));
    if (r.aboveMin && min == static_cast<long double>(r.min)) min += 1;
    long double max = std::floor(static_cast<long double>(r.max));
    min = std::max(min, typeMin);
    // Wider than a long long (an unsigned 64-bit type) cannot be told apart here.
    max = std::min({max, typeMax, static_cast<long double>(std::numeric_limits<long long>::max())});
    return {static_cast<long long>(min), static_cast<long long>(max)};
}

long long ReadInteger(const nlohmann::json& value, long long min, long long max, ReadContext& ctx) {
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(max) || (min > 0 && u < static_cast<unsigned long long>(min)))
            ctx.Fail("an integer from " + std::to_string(min) + " to " + std::to_string(max), value);
        return static_cast<long long>(u);
    }
    if (!value.is_number_integer()) ctx.Fail("an integer", value);
    long long v = value.get<long long>();
    if (v < min || v > max) ctx.Fail("an integer from " + std::to_string(min) + " to " + std::to_string(max), value);
    return v;
}

std::string ReadString(const nlohmann::json& value, ReadContext& ctx) {
    if (!value.is_string()) ctx.Fail("a string", value);
    return value.get<std::string>();
}

bool ReadBool(const nlohmann::json& value, ReadContext& ctx) {
    if (!value.is_boolean()) ctx.Fail("true or false", value);
    return value.get<bool>();
}

void CheckArray(const nlohmann::json& value, size_t exactSize, ReadContext& ctx) {
    if (exactSize == 0) {
        if (!value.is_array()) ctx.Fail("a list", value);
    } else if (!value.is_array() || value.size() != exactSize) {
        ctx.Fail("a list of " + std::to_string(exactSize), value);
    }
}

void ReadFloats(const nlohmann::json& value, float* out, int count, ReadContext& ctx, const ValueRange* range) {
    std::string expected = "a list of " + std::to_string(count) + " numbers or an object with ";
    for (int i = 0; i < count; ++i) expected += std::string(i ? ", " : "") + kAxes[i];
    if (count == 4) {
        if (value.is_string() && ParseHexColour(value.get<std::string>(), out)) return;
        // Colours may leave out alpha.
        if (value.is_array() && value.size() == 3) {
            ReadFloats(value, out, 3, ctx, range);
            out[3] = 1.0f;
            return;
        }
        expected += " (or a colour \"#RRGGBB[AA]\")";
    }
    if (value.is_array() && value.size() == static_cast<size_t>(count)) {
        for (int i = 0; i < count; ++i) {
            if (!value[i].is_number()) ctx.Fail(expected, value);
            ReadContext::PathScope scope(ctx, static_cast<size_t>(i));
            out[i] = ReadFloatIn(value[i], range, ctx);
        }
        return;
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (int i = 0; i < count; ++i) known = known || it.key() == kAxes[i];
            if (!known) ctx.Fail(expected, value);
        }
        for (int i = 0; i < count; ++i) {
            auto it = value.find(kAxes[i]);
            if (it == value.end() || !it->is_number()) ctx.Fail(expected, value);
            ReadContext::PathScope scope(ctx, kAxes[i]);
            out[i] = ReadFloatIn(*it, range, ctx);
        }
        return;
    }
    ctx.Fail(expected, value);
}

void ReadQuat(const nlohmann::json& value, glm::quat& out, ReadContext& ctx) {
    if (value.is_array() && value.size() == 3) {
        glm::vec3 euler;
        ReadFloats(value, &euler[0], 3, ctx);
        out = QuatFromEuler(euler);
        return;
    }
    // Keeps out strings and other shapes before ReadFloats, which would accept a hex colour for
    // four components.
    if (!(value.is_array() && value.size() == 4) && !value.is_object())
        ctx.Fail("Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]", value);
    float q[4];
    ReadFloats(value, q, 4, ctx);
    // The glm constructor takes w first, while the file's order is x, y, z, w.
    glm::quat raw(q[3], q[0], q[1], q[2]);
    float len = glm::length(raw);
    // Guards the division below: a near-zero length has no direction, and huge components can
    // overflow the length to infinity. [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
    if (!(len > 1e-6f) || !std::isfinite(len)) ctx.Fail("a quaternion of non-zero length", value);
    out = raw / len;
}

// Null gives an empty name, which asset and template fields take as no reference but
// BuildFromTemplate reports as a problem.
std::string ReadFileName(const nlohmann::json& value, ReadContext& ctx) {
    if (value.is_null()) return {};
    if (!value.is_string()) ctx.Fail("a file name under the content folder or null", value);
    return value.get<std::string>();
}

// A curve: a list of keys, each {"time": t, "value": v} with optional
// "inTangent" and "outTangent" (0 when left out), or [t, v] / [t, v, in, out].
void ReadCurve(const nlohmann::json& value, AnimationCurve& out, ReadContext& ctx) {
    static const std::string expected =
        "a curve: a list of keys {\"time\", \"value\", \"inTangent\", \"outTangent\"} or [time, value(, in, out)]";
    if (!value.is_array()) ctx.Fail(expected, value);
    out.keys.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        ReadContext::PathScope scope(ctx, i);
        const nlohmann::json& k = value[i];
        CurveKey key;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4) ctx.Fail("a key [time, value] or [time, value, inTangent, outTangent]", k);
            float parts[4] = {0, 0, 0, 0};
            for (size_t j = 0; j < k.size(); ++j) {
                ReadContext::PathScope part(ctx, j);
                parts[j] = ReadFloatIn(k[j], nullptr, ctx);
            }
            key = {parts[0], parts[1], parts[2], parts[3]};
        } else if (k.is_object()) {
            for (auto it = k.begin(); it != k.end(); ++it)
                if (it.key() != "time" && it.key() != "value" && it.key() != "inTangent" && it.key() != "outTangent") {
                    ReadContext::PathScope field(ctx, it.key());
                    ctx.Fail("no such key field (time, value, inTangent, outTangent)");
                }
            auto read = [&](const char* name, float& into, bool required) {
                auto it = k.find(name);
                if (it == k.end()) {
                    if (required) ctx.Fail(std::string("a key with \"") + name + "\"", k);
                    return;
                }
                ReadContext::PathScope field(ctx, name);
                into = ReadFloatIn(*it, nullptr, ctx);
            };
            read("time", key.time, true);
            read("value", key.value, true);
            read("inTangent", key.inTangent, false);
            read("outTangent", key.outTangent, false);
        } else {
            ctx.Fail(expected, k);
        }
        if (!out.keys.empty() && !(key.time > out.keys.back().time))
            ctx.Fail("key times must rise: this key is at " + std::to_string(key.time) + ", not after " +
                     std::to_string(out.keys.back().time));
        out.keys.push_back(key);
    }
}

// The first component whose type name matches exactly wins; null makes Resolve report the
// reference as a problem.
Object* PickObjectOrComponent(GameObject& target, const std::string& component) {
    if (component.empty()) return &target;
    for (auto& c : target.components())
        if (c->TypeName() == component) return c.get();
    return nullptr;
}

}  // namespace engine::content_detail
