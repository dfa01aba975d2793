/*
 * Gives each object a fresh life token that its destructor marks dead, and registers a naming
 * callback while the first object is being constructed.
 */
#include "engine/scene/Object.h"

#include "engine/base/ObjectName.h"

namespace engine {

namespace detail {
CloneContext*& CurrentCloneContext() {
    static thread_local CloneContext* current = nullptr;
    return current;
}
}

namespace {
std::string NameOf(const Object* object) { return object ? object->DisplayName() : std::string(); }
}  // namespace

Object::Object() : token_(std::make_shared<LifeToken>()) {
    // A static initializer runs once, so later constructions skip the registration.
    static const bool namerSet = (SetObjectNamer(&NameOf), true);
    (void)namerSet;
}
Object::~Object() { token_->alive = false; }
Object::Object(const Object& other) : Object() { (void)other; }
Object& Object::operator=(const Object&) { return *this; }

}  // namespace engine
