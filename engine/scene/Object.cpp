#include "engine/scene/Object.h"

#include "engine/base/ObjectName.h"

namespace engine {

namespace detail {
CloneContext*& CurrentCloneContext() {
    static thread_local CloneContext* current = nullptr;
    return current;
}
}

Object::Object() : token_(std::make_shared<LifeToken>()) {}
Object::~Object() { token_->alive = false; }
Object::Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
Object& Object::operator=(const Object&) { return *this; }

std::string ObjectNameOf(const Object* object) { return object ? object->DisplayName() : std::string(); }

}  // namespace engine
