#include "game/ui/CinematicManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/time/Time.h"

namespace game {

namespace {
CinematicManager* g_instance = nullptr;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

CinematicManager* CinematicManager::Instance() { return g_instance; }

CinematicManager::~CinematicManager() { Forget(); }

void CinematicManager::Forget() {
    if (g_instance != this) return;
    g_instance = nullptr;
    engine::StateReport::Remove("cinematic");
}

void CinematicManager::Awake() {
    g_instance = this;
    engine::StateReport::Set("cinematic", [this] { return Report(); });
    if (cinematicCamera) cinematicCamera->gameObject().SetActive(false);
}

void CinematicManager::OnDestroy() { Forget(); }

void CinematicManager::PlayCinematic(CinematicDetails* cinematicDetails, std::function<void()> callback) {
    CinematicQueueElement request{cinematicDetails, std::move(callback)};
    if (busy_) {
        cinematicQueue.push_back(std::move(request));
        return;
    }
    busy_ = true;
    _cameraRoutine = StartRoutine(_PlayCinematic(std::move(request)));
}

engine::Routine CinematicManager::_PlayCinematic(CinematicQueueElement first) {
    CinematicQueueElement current = std::move(first);
    while (true) {
        CinematicDetails* d = current.details.Get();
        const engine::Transform* ends[4] = {nullptr, nullptr, nullptr, nullptr};
        if (d) {
            ends[0] = d->cameraInitialPosition.Get();
            ends[1] = d->cameraFinalPosition.Get();
            ends[2] = d->targetInitialPosition.Get();
            ends[3] = d->targetFinalPosition.Get();
        }
        const bool whole = d && std::all_of(std::begin(ends), std::end(ends), [](auto* t) { return t != nullptr; });
        if (!whole) {
            // Without its points there is nothing to fly along; the caller
            // still hears that the flight is over, so a tutorial goes on.
            engine::Log::Error(std::string("CinematicManager: ") + (d ? d->DisplayName() : "a flight without details") +
                                   " lacks a waypoint (camera and target, initial and final); it is skipped",
                               this);
        } else {
            playing_ = d->DisplayName();
            const glm::vec3 points[4] = {ends[0]->position(), ends[1]->position(), ends[2]->position(),
                                         ends[3]->position()};
            SwitchCameras(true);
            const float length = d->duration;
            float elapsed = 0.0f;
            while (elapsed < length) {
                Place(*d, elapsed / length, points);
                co_await engine::NextFrame();
                elapsed += engine::Time::deltaTime();
            }
            SwitchCameras(false);
            playing_.clear();
        }
        // The callback may ask for another flight: it is queued, as we are still busy.
        if (current.action) current.action();
        if (cinematicQueue.empty()) break;
        current = std::move(cinematicQueue.front());
        cinematicQueue.erase(cinematicQueue.begin());
    }
    busy_ = false;
}

void CinematicManager::Place(const CinematicDetails& d, float u, const glm::vec3 points[4]) {
    const glm::vec3 camera = points[0] + (points[1] - points[0]) * Clamp01(d.cameraPosition.Evaluate(u)) +
                             glm::vec3(d.cameraXOffset.Evaluate(u), d.cameraYOffset.Evaluate(u), d.cameraZOffset.Evaluate(u));
    const glm::vec3 aim = points[2] + (points[3] - points[2]) * Clamp01(d.targetPosition.Evaluate(u)) +
                          glm::vec3(d.targetXOffset.Evaluate(u), d.targetYOffset.Evaluate(u), d.targetZOffset.Evaluate(u));
    if (target) target->SetPosition(aim);
    if (!cinematicCamera) return;
    cinematicCamera->orthographicSize =
        d.OrthoSizeInitial + (d.OrthoSizeFinal - d.OrthoSizeInitial) * Clamp01(d.zoomCurve.Evaluate(u));
    engine::Transform& t = cinematicCamera->transform();
    t.SetPosition(camera);
    if (glm::length(aim - camera) > 1e-5f) t.LookAt(aim);
}

void CinematicManager::SwitchCameras(bool cinematic) {
    if (cinematicCamera) cinematicCamera->gameObject().SetActive(cinematic);
    if (mainCamera) mainCamera->SetEnabled(!cinematic);
}

nlohmann::json CinematicManager::Report() const {
    nlohmann::json j;
    j["playing"] = busy_;
    j["details"] = playing_;
    j["queue"] = cinematicQueue.size();
    j["camera"] = nullptr;
    if (busy_ && cinematicCamera && cinematicCamera->gameObject().activeInHierarchy()) {
        const glm::vec3 p = cinematicCamera->transform().position();
        j["camera"] = {p.x, p.y, p.z};
    }
    return j;
}

}  // namespace game
