#pragma once
// Registers the keeper's components, their authored fields and their
// bindable methods with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterPlayerContent(engine::ComponentRegistry& registry);
// One level of an upgrade track (UpgradeInfo), for each module that sells
// tracks; registered once whoever asks first.
void RegisterUpgradeInfo(engine::ComponentRegistry& registry);

}  // namespace game
