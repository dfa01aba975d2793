#include "engine/content/ReadContext.h"

#include <algorithm>
#include <climits>

#include "engine/content/Binding.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValue.h"

namespace engine {

namespace {
// A short rendering of the offending value for messages.
std::string Describe(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_object()) return "an object";
    // Printing nests as deep as the value does; a list of lists is only named.
    if (value.is_array() && std::any_of(value.begin(), value.end(), [](auto& v) { return v.is_structured(); }))
        return "a list";
    std::string text = value.dump();
    // A text over 60 bytes is cut to 57 plus three dots, so the result is 60 again; one of exactly
    // 60 stays whole.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

std::string EscapeKey(std::string_view key) {
    // JSON pointer escapes: "~" -> "~0", "/" -> "~1".
    std::string out;
    // One pass over the original characters, so the "~" written for a "/" is not escaped a second
    // time: "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
}  // namespace

// The old length is stored before the body appends, so the destructor's resize removes just this
// key. Scopes on one context must end in the reverse order of their creation, as locals do.
ReadContext::PathScope::PathScope(ReadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.path_.size()) {
    ctx.path_ += '/';
    ctx.path_ += EscapeKey(key);
}

ReadContext::PathScope::PathScope(ReadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.path_.size()) {
    ctx.path_ += '/';
    ctx.path_ += std::to_string(index);
}

void ReadContext::Fail(std::string_view expected, const nlohmann::json& got) const {
    throw FieldError("expected " + std::string(expected) + ", got " + Describe(got), path_);
}

void ReadContext::Fail(const std::string& message) const { throw FieldError(message, path_); }

void ReadContext::Reference(const nlohmann::json& value, RefRequest request) {
    // Null and "" mean no reference: nothing is deferred, assign does not run, and the field keeps
    // the value it had.
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return;
    if (value.is_string()) {
        Defer(value.get<std::string>(), std::move(request));
        return;
    }
    // The object form is folded into the string form: {"path": "Door", "component": "BoxCollider"}
    // is deferred as "Door#BoxCollider". Any further key, or a component that is not a string,
    // fails instead of being dropped silently.
    if (value.is_object() && value.contains("path") && value["path"].is_string()) {
        std::string text = value["path"].get<std::string>();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "path") continue;
            if (it.key() != "component" || !it->is_string())
                Fail(request.expected + " as \"path\", \"path#Type\" or {\"path\": ..., \"component\": ...}", value);
            text += "#" + it->get<std::string>();
        }
        Defer(std::move(text), std::move(request));
        return;
    }
    Fail(request.expected + " as \"path\", \"path#Type\" or {\"path\": ..., \"component\": ...}", value);
}

void ReadContext::ReadRecord(const nlohmann::json& value, void* record, std::type_index type) {
    // A record type may hold lists of itself; each level is a native stack frame.
    constexpr int kMaxRecordDepth = 64;
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(recordDepth_);
    if (recordDepth_ > kMaxRecordDepth) Fail("records nested deeper than " + std::to_string(kMaxRecordDepth) + " levels");
    const ComponentRegistry::TypeInfo* info = registry_->Find(type);
    if (!info) Fail(std::string("a record of a registered type; the field's type (") + type.name() + ") is not registered");
    if (!value.is_object()) Fail("an object of " + info->name + " fields", value);
    for (auto it = value.begin(); it != value.end(); ++it) {
        PathScope scope(*this, it.key());
        const ComponentRegistry::FieldInfo* field = info->FindField(it.key());
        if (!field) {
            std::string known;
            for (auto& f : info->fields) known += (known.empty() ? "" : ", ") + f.name;
            Fail("unknown field \"" + it.key() + "\" of " + info->name + " (known: " + (known.empty() ? "none" : known) + ")");
        }
        field->read(record, *it, *this);
    }
    for (const auto& check : info->checks)
        for (const FieldProblem& problem : check(record)) FailAt(problem);
}

void ReadContext::FailAt(const FieldProblem& problem) const {
    // The field's own path may go on inside it ("upgradeInfos/2/amount").
    throw FieldError(problem.Text(), path_ + "/" + problem.field);
}

// A registered enum takes one of its names, matched exactly, or the number of one. An enum without
// registered names takes integers only and has nothing to check them against.
long long ReadContext::ReadEnum(const nlohmann::json& value, std::type_index type) {
    const ComponentRegistry::EnumInfo* info = registry_->FindEnum(type);
    std::string names;
    if (info)
        for (auto& [name, number] : info->values) names += (names.empty() ? "" : ", ") + name;
    // Signed and unsigned JSON integers both come in here; 2.0 does not. An unsigned number above
    // LLONG_MAX skips the lookup because the conversion would wrap: 18446744073709551615 would
    // turn into -1 and could match a value of -1.
    if (value.is_number_integer()) {
        if (!info) return value.get<long long>();
        // A number must be one of the named values: code indexes tables by them.
        if (!value.is_number_unsigned() || value.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX))
            for (auto& [name, number] : info->values)
                if (number == value.get<long long>()) return number;
        Fail("one of " + info->name + " " + names + " (or its number)", value);
    }
    if (value.is_string() && info) {
        for (auto& [name, number] : info->values)
            if (name == value.get<std::string>()) return number;
        Fail("one of " + info->name + " " + names + " (or its number)", value);
    }
    if (info) Fail("one of " + info->name + " " + names + " (or its number)", value);
    Fail("a number (this enum has no registered names)", value);
}

namespace {
bool IsAssetFile(const std::string& text) {
    return text.size() > 5 && text.compare(text.size() - 5, 5, ".json") == 0;
}
}  // namespace

void ReadContext::ReadCallbacks(const nlohmann::json& value, CallbackList& list) {
    content_detail::CheckArray(value, 0, *this);
    list.bindings.clear();
    list.bindings.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        PathScope scope(*this, i);
        const nlohmann::json& entry = value[i];
        Binding& binding = list.bindings[i];
        if (!entry.is_object()) Fail("a binding {\"target\", \"method\", \"argument\"}", entry);
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
                PathScope key(*this, it.key());
                Fail("unknown key \"" + it.key() + "\" of a binding (known: target, method, argument)");
            }
        const MethodRegistry::Method* method = nullptr;
        {
            PathScope key(*this, "method");
            if (!entry.contains("method")) Fail("a method name");
            binding.method = content_detail::ReadString(entry["method"], *this);
            method = MethodRegistry::Find(binding.method);
            if (!method) Fail("unknown method \"" + binding.method + "\"");
        }
        {
            PathScope key(*this, "target");
            if (!entry.contains("target") || entry["target"].is_null()) Fail("a target object or component");
            // A data asset by its file (an event channel that any template may raise).
            if (const nlohmann::json& t = entry["target"]; t.is_string() && IsAssetFile(t.get<std::string>())) {
                binding.target = Asset(t.get<std::string>());
            } else {
                RefRequest request;
                request.expected = "an object or a component";
                request.pick = &content_detail::PickObjectOrComponent;
                request.assign = [&binding](Object* resolved) { binding.target = resolved; };
                Reference(entry["target"], std::move(request));
            }
        }
        using ArgKind = MethodRegistry::ArgKind;
        PathScope key(*this, "argument");
        if (!entry.contains("argument")) {
            if (method->argKind != ArgKind::None) Fail("an argument for " + binding.method);
            continue;
        }
        const nlohmann::json& arg = entry["argument"];
        switch (method->argKind) {
            case ArgKind::None: Fail(binding.method + " takes no argument");
            case ArgKind::Bool: binding.argument = content_detail::ReadBool(arg, *this); break;
            case ArgKind::Int: {
                const auto [min, max] = content_detail::IntegerBounds(nullptr, INT32_MIN, INT32_MAX);
                binding.argument = static_cast<int>(content_detail::ReadInteger(arg, min, max, *this));
                break;
            }
            case ArgKind::Float: binding.argument = content_detail::ReadFloatIn(arg, nullptr, *this); break;
            case ArgKind::String: binding.argument = content_detail::ReadString(arg, *this); break;
            case ArgKind::Vector3: {
                glm::vec3 v;
                content_detail::ReadFloats(arg, &v[0], 3, *this);
                binding.argument = v;
                break;
            }
            case ArgKind::Object: {
                binding.argument = Ref<Object>();
                RefRequest request;
                request.expected = "an object or a component";
                request.pick = &content_detail::PickObjectOrComponent;
                request.assign = [&binding](Object* resolved) { binding.argument = Ref<Object>(resolved); };
                Reference(arg, std::move(request));
                break;
            }
        }
    }
}

}  // namespace engine
