#pragma once
// Scene: a set of root objects loaded together. Several scenes can be open at
// once (the loading scene and the game scene); one is active and receives
// newly created objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    World& world() const { return *world_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    World* world_;
    std::string name_;
    bool loaded_ = true;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
    std::string error;
    Scene* scene = nullptr;
    std::function<void(AsyncOperation&)> completed;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine
