/*
 * Gives tests a keeper scene built in code, so that no authored content is needed. The constructor
 * makes the bus, the two ground boxes and the joystick; a test then calls MakeKeeper, and MakeRig
 * if it wants a camera. Steer and Release feed pointer 0 to the event system, so input takes the
 * same route as a touch, and the world moves on only through Run, StartPlay, WalkTo or a direct
 * step. The raw pointers refer to objects in the world, and move, stack and body are null until
 * MakeKeeper has run.
 */
#pragma once
// A small park for the keeper: park ground ("ParkFloor") for x < 0 and wild
// ground ("Floor") for x > 0, a keeper with its body, a stack on its back and
// mounts under its dinosaur parent, a camera rig, and a full-screen floating
// joystick that tests steer through the interface's pointer routing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BusSystem.h"
#include "game/player/Drop.h"
#include "game/player/FollowObject.h"
#include "game/player/PlayerMove.h"
#include "game/player/RidingDino.h"
#include "game/player/Stack.h"
#include "support/Animators.h"
#include "support/SceneGlobals.h"

namespace game::test {

using namespace engine;

// Just the parameters the keeper and its mounts drive, on one empty state.
inline AnimatorController RideController() {
    using testsupport::AnimParam;
    // One controller serves the body and the mounts, so it holds the parameters of both.
    return testsupport::OneStateController({AnimParam("isCarrying", AnimatorParameterType::Bool),
                                            AnimParam("velocity", AnimatorParameterType::Float),
                                            AnimParam("isMoving", AnimatorParameterType::Bool),
                                            AnimParam("isSitting", AnimatorParameterType::Bool),
                                            AnimParam("Jump", AnimatorParameterType::Trigger)});
}

class KeeperScene : public ::testing::Test {
protected:
    // Fifty steps a second. Times in tests are whole numbers of these steps, so an event due after
    // 0.05 s is seen at 0.06 s.
    static constexpr float Dt = 0.02f;

    KeeperScene() {
        // The layer is named before Ground places objects on it.
        Layers::Set(FloorLayer, "Floor");
        Screen::SetSize(1080, 1920);
        // MakeKeeper hands the address of this member to each animator, so it has to be filled
        // before a keeper is made.
        controller = RideController();
        bus = std::make_unique<BusSystem>();
        zoomToken = bus->OnChangeZoomOffset.Add([this](PlayerCameraState s) { zoomEvents.push_back(s); });
        Ground("Park", "ParkFloor", {-20, -0.5f, 0});
        Ground("Wild", "Floor", {20, -0.5f, 0});
        MakeJoystick();
    }
    ~KeeperScene() override { Screen::Reset(); }

    // The box is 1 high, so a centre at y = -0.5 puts its top at y = 0. With a width of 40,
    // centres at x = -20 and 20 make the two grounds meet exactly at x = 0. Both share a layer,
    // and only the tag tells them apart.
    void Ground(const std::string& name, const std::string& tag, glm::vec3 centre) {
        GameObject* g = GameObject::Create(name);
        g->SetTag(tag);
        g->SetLayer(FloorLayer);
        g->transform().SetPosition(centre);
        g->AddComponent<BoxCollider>()->size = {40, 1, 60};
    }

    void MakeJoystick() {
        GameObject* root = GameObject::Create("JoystickCanvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<Canvas>();
        GameObject* area = GameObject::Create("Joystick", root);
        auto* r = area->AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the area over its whole parent,
        // so a press anywhere lands on the joystick.
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        area->AddComponent<Image>();
        GameObject* bg = GameObject::Create("Background", area);
        auto* bgr = bg->AddComponent<RectTransform>();
        // Half of this width is 100, the factor Steer uses to turn an axis value into pixels.
        bgr->SetSizeDelta({200, 200});
        GameObject* handle = GameObject::Create("Handle", bg);
        auto* hr = handle->AddComponent<RectTransform>();
        hr->SetSizeDelta({50, 50});
        joystick = area->AddComponent<FloatingJoystick>();
        joystick->background = bgr;
        joystick->handle = hr;
        joystick->deadZone = 0.0f;  // the keeper's own threshold is under test
    }

    // The keeper at `at`, mounts of the given kinds (seat heights 1 + kind / 10).
    PlayerMove* MakeKeeper(glm::vec3 at, std::vector<SpecialDinosaurType> kinds) {
        keeper = GameObject::Create("Keeper");
        // Kept inactive while it is put together, so that its components wake with their fields
        // and children in place. SetActive(true) at the end is what wakes them.
        keeper->SetActive(false);
        keeper->SetTag("Player");
        keeper->transform().SetPosition(at);
        body = GameObject::Create("Body", keeper);
        auto* bodyAnim = body->AddComponent<Animator>();
        bodyAnim->SetController(&controller);
        GameObject* back = GameObject::Create("Back", body);
        // The stack gets the same treatment: its sizes and parent are filled in while its object
        // is off.
        back->SetActive(false);
        stack = back->AddComponent<Stack>();
        stack->stackSize = {1, 30, 1};
        stack->distanceBetweenElements = {0, 0.3f, 0};
        stack->stackParent = back;
        back->SetActive(true);
        dinos = GameObject::Create("Dinos", keeper);
        for (auto kind : kinds) {
            GameObject* m = GameObject::Create("Mount" + std::to_string(static_cast<int>(kind)), dinos);
            // Mounts are left inactive here and are not switched on with the keeper.
            m->SetActive(false);
            auto* rd = m->AddComponent<RidingDino>();
            rd->type = kind;
            // The kind's number goes into the jump height, so a kind of value 3 gets 1.3 and a
            // test can tell mounts apart by it. The seat itself is 1.5 up on each mount.
            rd->jumpHeight = 1.0f + static_cast<float>(kind) / 10.0f;
            GameObject* seat = GameObject::Create("Seat", m);
            seat->transform().SetLocalPosition({0, 1.5f, 0});
            rd->mountPos = &seat->transform();
            auto* a = m->AddComponent<Animator>();
            a->SetController(&controller);
            rd->anim = a;
        }
        keeper->AddComponent<CharacterController>();
        move = keeper->AddComponent<PlayerMove>();
        move->speed = 5.0f;
        move->angularSpeed = 10.0f;
        move->dinosaurParent = dinos;
        move->characterMesh = &body->transform();
        move->characterAnim = bodyAnim;
        move->playerStack = stack;
        keeper->SetActive(true);
        return move;
    }

    void MakeRig() {
        GameObject* r = GameObject::Create("CameraRig");
        // Inactive for the same reason as the keeper: the camera child and the rig's settings must
        // exist before the rig wakes.
        r->SetActive(false);
        GameObject* c = GameObject::Create("Camera", r);
        c->transform().SetLocalPosition({0, 20, -20});
        camera = c->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 10.0f;
        rig = r->AddComponent<FollowObject>();
        rig->smoothSpeed = 1.0f;
        rig->idleZoomOut = 14.0f;
        rig->zoomOffsets = {0.0f, 2.0f, 4.0f};
        r->SetActive(true);
    }

    // Holds the stick at v (each axis -1..1) with the primary pointer.
    void Steer(glm::vec2 v) {
        auto& events = world.GetSystem<EventSystem>();
        const glm::vec2 centre{540, 960};
        // Presses only when the pointer is up, so a test can change direction repeatedly within
        // one touch. For v = (0.1, 0.8) the pointer goes to (550, 1040).
        if (!events.IsPressed(0)) events.PointerDown(0, centre);
        events.PointerMove(0, centre + v * 100.0f);
    }
    void Release() { world.GetSystem<EventSystem>().PointerUp(0, {540, 960}); }
    void Run(double seconds) { world.Run(seconds, Dt); }
    // One frame, then the start of play (the joystick shows).
    void StartPlay() {
        world.Step(Dt);
        // Play is started through the bus and not by a touch, so the stick is still free for the
        // first Steer.
        bus->CallNewLevelStart();
    }
    // Needs MakeKeeper first, as it writes to that keeper's stack.
    void Carry(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* meat = GameObject::Create("meat");
            meat->AddComponent<Drop>();
            stack->AddToStack(meat);
        }
    }
    // Walks until the keeper's x passes x (either way), at most `limit` seconds.
    void WalkTo(float x, double limit = 10.0) {
        // The sign folds both directions into one test. From -10 to 3 it is 1 and the product
        // starts at -13; from 3 to -10 it is -1 and the product is again -13. The loop ends when
        // the product reaches 0. Running into the limit is not reported, and the stick stays
        // deflected until Release.
        const float sign = x > keeper->transform().position().x ? 1.0f : -1.0f;
        Steer({sign, 0});
        for (double t = 0; t < limit && (keeper->transform().position().x - x) * sign < 0; t += Dt) world.Step(Dt);
    }
    // Read from the body and not from the keeper's root, since the two can have different
    // rotations.
    float Heading() const { return EulerFromQuat(body->transform().rotation()).y; }

    static constexpr int FloorLayer = 6;
    World world;
    AnimatorController controller;
    std::unique_ptr<BusSystem> bus;
    EventToken zoomToken = 0;
    // Zoom changes in the order they were announced, gathered from the moment the fixture is
    // built.
    std::vector<PlayerCameraState> zoomEvents;
    FloatingJoystick* joystick = nullptr;
    GameObject* keeper = nullptr;
    GameObject* body = nullptr;
    GameObject* dinos = nullptr;
    Stack* stack = nullptr;
    PlayerMove* move = nullptr;
    FollowObject* rig = nullptr;
    Camera* camera = nullptr;
    testsupport::SceneGlobals globals;
};

}  // namespace game::test
