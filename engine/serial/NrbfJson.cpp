/*
 * Turns a decoded value graph, or a flat list of raw records, into ordered JSON. A graph takes two
 * passes over the same nodes: the first counts how often each class or array object is reached,
 * the second emits the JSON and consults those counts. An object reached more than once is written
 * in full with an id at its first place and as a ref to that id afterwards, so shared objects keep
 * their identity and cycles end.
 */
#include "engine/serial/NrbfJson.h"

#include <cmath>
#include <unordered_map>

namespace engine::nrbf {
namespace {

using Json = nlohmann::ordered_json;

// Identity of a class or array object is its address; scalars, strings and nulls give null and are
// never counted or given an id.
const void* KeyOf(const Value& v) {
    if (auto c = v.TryGet<ClassPtr>()) return c->get();
    if (auto a = v.TryGet<ArrayPtr>()) return a->get();
    return nullptr;
}

void Count(const Value& v, std::unordered_map<const void*, int>& uses) {
    const void* k = KeyOf(v);
    if (!k) return;
    // Descends only on the first visit, which stops a cycle from recursing forever. An object held
    // by two members ends with a count of 2, while its own children are counted once.
    if (++uses[k] > 1) return;
    if (auto c = v.TryGet<ClassPtr>())
        for (const Member& m : (*c)->members) Count(m.value, uses);
    if (auto a = v.TryGet<ArrayPtr>())
        for (const Value& e : (*a)->elements) Count(e, uses);
}

// JSON has no literal for NaN or the infinities, so they become strings.
Json Number(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    return d;
}

struct Builder {
    std::unordered_map<const void*, int> uses;
    std::unordered_map<const void*, int> ids;

    Json Build(const Value& v) {
        if (const void* k = KeyOf(v)) {
            auto it = ids.find(k);
            // Only shared objects that have already been started are in ids, so this catches both
            // repeats and back references from inside an object.
            if (it != ids.end()) return Json{{"ref", it->second}};
        }
        switch (v.Kind()) {
            case ValueKind::Null: return nullptr;
            case ValueKind::Boolean: return v.Get<bool>();
            case ValueKind::Byte: return v.Get<uint8_t>();
            case ValueKind::SByte: return Json{{"SByte", v.Get<int8_t>()}};
            case ValueKind::Int16: return Json{{"Int16", v.Get<int16_t>()}};
            case ValueKind::Int32: return v.Get<int32_t>();
            case ValueKind::Int64: return Json{{"Int64", v.Get<int64_t>()}};
            case ValueKind::UInt16: return Json{{"UInt16", v.Get<uint16_t>()}};
            case ValueKind::UInt32: return Json{{"UInt32", v.Get<uint32_t>()}};
            case ValueKind::UInt64: return Json{{"UInt64", v.Get<uint64_t>()}};
            case ValueKind::Single: return Number(v.Get<float>());
            case ValueKind::Double: return Json{{"Double", Number(v.Get<double>())}};
            case ValueKind::Char: return Json{{"Char", static_cast<int>(v.Get<Char>().code)}};
            case ValueKind::Decimal: return Json{{"Decimal", v.Get<Decimal>().text}};
            case ValueKind::DateTime: {
                const DateTime& d = v.Get<DateTime>();
                return Json{{"DateTime", Json{{"ticks", d.Ticks()}, {"kind", d.Kind()}}}};
            }
            case ValueKind::TimeSpan: return Json{{"TimeSpan", v.Get<TimeSpan>().ticks}};
            case ValueKind::String: return v.AsString();
            case ValueKind::Class: {
                const ClassObject& c = *v.AsClass();
                Json j;
                // Must run before the members are built: a root that holds itself has count 2,
                // gets id 1 here, and its member then becomes {"ref": 1}.
                Shared(v, j);
                j["type"] = c.typeName;
                if (!c.IsSystemClass()) j["library"] = c.library;
                Json members = Json::object();
                for (const Member& m : c.members) members[m.name] = Build(m.value);
                j["members"] = std::move(members);
                return j;
            }
            case ValueKind::Array: {
                const ArrayObject& a = *v.AsArray();
                Json j;
                Shared(v, j);
                j["array"] = a.elementType.Describe();
                j["lengths"] = a.lengths;
                if (!a.lowerBounds.empty()) j["lowerBounds"] = a.lowerBounds;
                // Elements stay one flat list whatever the rank; lengths carries the shape.
                Json items = Json::array();
                for (const Value& e : a.elements) items.push_back(Build(e));
                j["items"] = std::move(items);
                return j;
            }
        }
        return nullptr;
    }

    void Shared(const Value& v, Json& j) {
        const void* k = KeyOf(v);
        if (uses[k] > 1) {
            // Ids start at 1 and follow the order of first output.
            int id = static_cast<int>(ids.size()) + 1;
            ids[k] = id;
            j["id"] = id;
        }
    }
};

}  // namespace

nlohmann::ordered_json NrbfJson::FromValue(const Value& value) {
    Builder b;
    Count(value, b.uses);
    return b.Build(value);
}

nlohmann::ordered_json NrbfJson::FromRecords(const std::vector<RawRecord>& records) {
    Json list = Json::array();
    for (const RawRecord& r : records)
        list.push_back(Json{{"offset", r.offset}, {"depth", r.depth}, {"record", RecordTypeName(r.type)}, {"fields", r.text}});
    return list;
}

}  // namespace engine::nrbf
