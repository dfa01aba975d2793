// Scripted input through the UI: the joystick is steered as a finger would
// (a press on its area, then a drag), taps and pointer events go through the
// event system so they reach the topmost target as real touches do.
#include "app/StickSteering.h"
#include "app/sim/SimDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"

namespace app {
namespace {

// Splits the path at its first slash: "Shop/Buy" looks for a root "Shop" and asks it for the child
// "Buy", while "Shop" alone returns the root itself. Inactive roots are passed over, and a root
// whose child is absent or inactive does not end the search, since a later root of the same name
// may still hold an active one.
engine::GameObject* FindByPath(engine::World& world, const std::string& path) {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (auto& scene : world.scenes())
        for (auto& root : scene->roots()) {
            if (root->name() != rootName || !root->activeInHierarchy()) continue;
            engine::GameObject* found = rest.empty() ? root.get() : root->FindChild(rest);
            if (found && found->activeInHierarchy()) return found;
        }
    return nullptr;
}

class CanvasInput : public SimInput {
public:
    void Joystick(GameHost& host, float x, float z) override {
        try {
            steering_.Steer(host.world(), x, z);
        } catch (const SteeringError& e) {
            // The driver also steers between script lines, from StepWalk, where nothing wraps
            // other exceptions. The command line catches SimFailure alone, so a SteeringError has
            // to be converted here.
            throw SimFailure(e.what());
        }
    }

    bool Tap(GameHost& host, const std::string& target) override {
        engine::GameObject* obj = FindByPath(host.world(), target);
        if (!obj) return false;
        auto* rect = obj->GetComponent<engine::RectTransform>();
        auto* events = engine::EventSystem::current();
        if (!rect || !events) throw SimFailure("tap \"" + target + "\": it is not a UI element on a canvas");
        // What the finger would land on, named when it is something else.
        engine::GameObject* top = events->RaycastTop(rect->ScreenCenter());
        if (!events->Tap(*rect, 0))
            throw SimFailure("tap \"" + target + "\": something else covers it on screen" +
                             (top ? " (" + top->Path() + ")" : std::string(" (nothing takes the touch there)")));
        return true;
    }

    void Pointer(GameHost& host, SimCommand::Kind kind, float x, float y, int pointer) override {
        (void)host;
        auto* events = engine::EventSystem::current();
        if (!events) throw SimFailure("pointer: there is no UI event system in the scene");
        glm::vec2 at(x, y);
        if (kind == SimCommand::Kind::Press) events->PointerDown(pointer, at);
        else if (kind == SimCommand::Kind::Drag) events->PointerMove(pointer, at);
        else events->PointerUp(pointer, at);
    }

private:
    StickSteering steering_;
};

}  // namespace

std::unique_ptr<SimInput> MakeCanvasInput() { return std::make_unique<CanvasInput>(); }

}  // namespace app
