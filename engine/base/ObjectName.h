#pragma once
#include <string>

namespace engine {
class Object;
// The display name of an object for log lines; defined by the scene module.
std::string ObjectNameOf(const Object* object);
}  // namespace engine
