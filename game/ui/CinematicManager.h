#pragma once
// CinematicManager: plays camera flights. While one plays, the cinematic
// camera replaces the main camera and follows the flight's curves; at the end
// the main camera (on the rig that follows the keeper) takes over again and
// the flight's completion callback runs. Requests made meanwhile, the
// callback's own included, wait in a queue and play one after another.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/ui/CinematicDetails.h"

namespace game {

class CinematicManager : public engine::Component {
public:
    struct CinematicQueueElement {
        engine::Ref<CinematicDetails> details;
        std::function<void()> action;  // may be empty
    };

    // Authored.
    engine::Ref<engine::Camera> cinematicCamera;  // on only during flights
    engine::Ref<engine::Transform> target;        // what the cinematic camera looks at
    engine::Ref<engine::Camera> mainCamera;

    engine::RoutineHandle _cameraRoutine;  // the running flight; busy while it runs
    std::vector<CinematicQueueElement> cinematicQueue;

    static CinematicManager* Instance();

    void PlayCinematic(CinematicDetails* cinematicDetails, std::function<void()> callback);
    bool IsBusy() const { return busy_; }
    // The "cinematic" dump: whether a flight plays and how many wait.
    nlohmann::json Report() const;

    CinematicManager() = default;
    CinematicManager(const CinematicManager& other)
        : engine::Component(other), cinematicCamera(other.cinematicCamera), target(other.target),
          mainCamera(other.mainCamera) {}
    ~CinematicManager() override;
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CinematicManager"; }

private:
    engine::Routine _PlayCinematic(CinematicQueueElement first);
    // Places the camera and its target at normalized time u of the flight.
    void Place(const CinematicDetails& d, float u, const glm::vec3 points[4]);
    void SwitchCameras(bool cinematic);
    void Forget();

    bool busy_ = false;
    std::string playing_;  // the flight's asset, for the dump
};

}  // namespace game
