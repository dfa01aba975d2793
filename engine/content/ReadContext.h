#pragma once
// ReadContext: what a field reader needs while it turns one JSON value into a
// C++ value: the JSON path for messages, the registry of records and enums,
// deferred references (resolved once the whole tree exists), data assets and
// templates by file.
#include <functional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/TemplateRef.h"

namespace engine {

class ComponentRegistry;
class CallbackList;
class DataAsset;
class GameObject;
class Object;

class ReadContext {
public:
    explicit ReadContext(const ComponentRegistry& registry) : registry_(&registry) {}
    virtual ~ReadContext() = default;
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const ComponentRegistry& registry() const { return *registry_; }

    // The JSON path of the value being read ("/components/0/cost").
    const std::string& path() const { return path_; }
    class PathScope {
    public:
        PathScope(ReadContext& ctx, std::string_view key);
        PathScope(ReadContext& ctx, size_t index);
        ~PathScope() { ctx_.path_.resize(size_); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        ReadContext& ctx_;
        size_t size_;
    };

    // Throws a FieldError at the current path: "expected <expected>, got <value>".
    [[noreturn]] void Fail(std::string_view expected, const nlohmann::json& got) const;
    [[noreturn]] void Fail(const std::string& message) const;
    // Throws a FieldError at the problem's field below the current path.
    [[noreturn]] void FailAt(const FieldProblem& problem) const;

    // A reference to an object of the tree being built. pick receives the
    // object the path names and the "#Component" part (may be empty) and
    // returns what the reference should hold, or null when that object does not fit.
    struct RefRequest {
        std::string expected;  // "a GameObject", "a BoxCollider component"
        std::function<Object*(GameObject& target, const std::string& component)> pick;
        std::function<void(Object* resolved)> assign;
    };
    void Reference(const nlohmann::json& value, RefRequest request);

    // Data assets and templates by file under the content root.
    virtual DataAsset* Asset(const std::string& file) = 0;
    virtual TemplateRef Template(const std::string& file) = 0;
    // Runs once every reference of the tree is resolved (property setters).
    virtual void AfterResolve(std::function<void()> action) = 0;
    // A sprite name read into a field: the loader checks that the content
    // provides it (sprites/<name>.svg) and fails at the current path if not.
    // "" means no sprite. Readers without a content folder accept any name.
    virtual void UseSprite(const std::string& name) { (void)name; }

    void ReadRecord(const nlohmann::json& value, void* record, std::type_index type);
    long long ReadEnum(const nlohmann::json& value, std::type_index type);
    void ReadCallbacks(const nlohmann::json& value, CallbackList& list);

protected:
    // The path text and the request, when the value is a reference string.
    virtual void Defer(std::string refText, RefRequest request) = 0;
    std::string path_;

private:
    const ComponentRegistry* registry_;
    int recordDepth_ = 0;
};

}  // namespace engine
