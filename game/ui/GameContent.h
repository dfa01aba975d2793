#pragma once
// Every authored type the game's content uses, engine and game alike: the one
// list a front end or a test that loads the real park registers. A new
// module's registration goes here and nowhere else.
namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers every module's authored component fields and bindable methods in
// `registry`; a registry that already holds them is left as it is, so front
// ends and tools may each ask for it.
void RegisterGameContent(engine::ComponentRegistry& registry);

}  // namespace game
