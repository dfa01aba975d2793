#pragma once
// LookAtCamera: keeps a label facing the camera by giving it the rig's angles
// every frame (the rig carries the camera, so its angles are the view's).
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

class LookAtCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "LookAtCamera"; }
};

}  // namespace game
