#include "app/meshes/ModelLibrary.h"

#include "app/meshes/BuildingModels.h"
#include "app/meshes/DinoMeshes.h"
#include "app/meshes/EdgeModels.h"
#include "app/meshes/KeeperModel.h"
#include "app/meshes/LandmarkMeshes.h"
#include "app/meshes/ParkModels.h"
#include "engine/render/MeshLibrary.h"

namespace app::meshes {
namespace {

std::vector<ModelInfo> Build() {
    std::vector<ModelInfo> all;
    for (const auto& species : DinoMeshes::SpeciesNames())
        all.push_back({"dino/" + species, glm::vec3(1.0f), [species] { return DinoMeshes::Build(species); }});
    auto add = [&all](std::string name, glm::vec3 scale, std::function<MeshData()> fn) {
        all.push_back({std::move(name), scale, std::move(fn)});
    };
    const glm::vec3 one(1.0f);
    add("keeper/Torso", one, KeeperModel::Torso);
    add("keeper/Head", one, KeeperModel::Head);
    add("keeper/Hat", one, KeeperModel::Hat);
    add("keeper/Arm", one, KeeperModel::Arm);
    add("keeper/Leg", one, KeeperModel::Leg);
    add("building/FeederHouse", BuildingModels::kFeederHouseSize, BuildingModels::FeederHouse);
    add("building/UpgradeHouse", BuildingModels::kUpgradeHouseSize, BuildingModels::UpgradeHouse);
    add("building/Kiosk", BuildingModels::kKioskSize, BuildingModels::Kiosk);
    add("building/Fountain", BuildingModels::kFountainSize, BuildingModels::Fountain);
    add("building/Deck", BuildingModels::kDeckSize, BuildingModels::Deck);
    add("building/LookoutPost", BuildingModels::kLookoutPostSize, BuildingModels::LookoutPost);
    add("park/Hedge", {1.4f, 1.2f, 1.4f}, ParkModels::Hedge);
    add("park/Rock", {1.4f, 1.2f, 1.4f}, ParkModels::Rock);
    add("park/TreeTrunk", {0.4f, 1.5f, 0.4f}, ParkModels::TreeTrunk);
    add("park/TreeCrown", {1.6f, 1.2f, 1.6f}, ParkModels::TreeCrown);
    add("pen/FenceLongX", {8.0f, 1.2f, 0.3f}, [] { return ParkModels::Fence(8.0f, false); });
    add("pen/FenceLongZ", {0.3f, 1.2f, 8.0f}, [] { return ParkModels::Fence(8.0f, true); });
    add("pen/FenceShortX", {2.5f, 1.2f, 0.3f}, [] { return ParkModels::Fence(2.5f, false); });
    add("pen/GatePost", {0.35f, 1.6f, 0.35f}, ParkModels::GatePost);
    add("pen/GateLeaf", {2.2f, 0.9f, 0.12f}, ParkModels::GateLeaf);
    add("park/BoundaryFence", {30.0f, 1.0f, 0.5f}, [] { return ParkModels::Fence(30.0f, false); });
    add("pen/Trough", one, ParkModels::Trough);
    add("spot/Frame", one, ParkModels::SpotFrame);
    add("spot/Coin", one, ParkModels::CoinIcon);
    add("fx/Snore", one, ParkModels::Snore);
    for (int variant = 0; variant < 3; ++variant)
        add("edge/ForestStrip" + std::to_string(variant), one, [variant] { return EdgeModels::ForestStrip(variant); });
    add("edge/Sea", one, EdgeModels::Sea);
    for (const auto& part : LandmarkMeshes::PartNames()) {
        const std::string name = "landmark/" + part;
        add(name, one, [name] { return *LandmarkMeshes::ByName(name); });
    }
    return all;
}

}  // namespace

const std::vector<ModelInfo>& ModelLibrary::All() {
    static const std::vector<ModelInfo> all = Build();
    return all;
}

const ModelInfo* ModelLibrary::Find(std::string_view name) {
    for (const auto& info : All())
        if (info.name == name) return &info;
    return nullptr;
}

void ModelLibrary::RegisterAll() {
    DinoMeshes::RegisterAll();
    for (const auto& info : All())
        if (!engine::MeshLibrary::Contains(info.name)) engine::MeshLibrary::Register(info.name, info.build().ToEngine(info.name));
}

}  // namespace app::meshes
