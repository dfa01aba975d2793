#pragma once
// TemplateRef: a handle to a template (an object tree with no scene) loaded
// from a content file, to be copied with Instantiate. Unlike Ref<GameObject>
// it is never redirected when the component holding it is copied, so a
// template may refer to itself (a spawner copying its own kind).
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"

namespace engine {

class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(const GameObject* root, std::string path)
        : root_(root), token_(root ? root->Token() : nullptr), path_(std::move(path)) {}

    // Null once the loader that owns the template is gone.
    const GameObject* Get() const { return token_ && token_->alive ? root_ : nullptr; }
    const GameObject& operator*() const { return *Get(); }
    const GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    const std::string& path() const { return path_; }

private:
    const GameObject* root_ = nullptr;
    std::shared_ptr<LifeToken> token_;
    std::string path_;
};

}  // namespace engine
