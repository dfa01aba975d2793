#pragma once
// How log lines name their context object. Logging knows objects only by a
// forward declaration; the scene module, which defines them, installs the
// namer when the first object is made (a context exists only once one has).
#include <string>

namespace engine {
class Object;
using ObjectNamer = std::string (*)(const Object* object);
void SetObjectNamer(ObjectNamer namer);
}  // namespace engine
