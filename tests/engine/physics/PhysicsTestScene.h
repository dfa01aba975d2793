/*
 * Builds small physics scenes and turns the trigger events in them into lines of text that tests
 * can compare. The helpers create an object, give it a log that writes to the fixture's one shared
 * list, and then add and configure a collider. Stepping the world fills the list, and taking the
 * lines empties it for the next check. A collider is already enabled when its size is set, so a
 * test steps or syncs before it relies on that size.
 */
#pragma once
// A world with helpers to place colliders, and a component that records the
// trigger events its object receives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace engine::test {

// Records "Enter Other", "Stay Other", "Exit Other" with the other object's name.
class TriggerLog : public Component {
public:
    // Borrowed, not owned. While it is null, events are dropped.
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    // The receiver's name comes first, so one list can hold both sides of a pair: "Spot Enter
    // Keeper" was heard by Spot.
    void Note(const char* what, Collider& other) {
        if (lines) lines->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    // Ignored layer pairs are static, so they are cleared before and after each test to keep one
    // test's pairs out of the next.
    PhysicsScene() { Physics::ResetLayerCollisions(); }
    ~PhysicsScene() override { Physics::ResetLayerCollisions(); }

    GameObject* Object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<TriggerLog>()->lines = &events;
        return o;
    }
    BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        auto* box = Object(name, position)->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    SphereCollider* Sphere(const std::string& name, glm::vec3 position, float radius, bool trigger = false) {
        auto* s = Object(name, position)->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    // A sphere on a Rigidbody: a moving body.
    SphereCollider* Mover(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        auto* s = Sphere(name, position, radius);
        s->gameObject().AddComponent<Rigidbody>();
        return s;
    }
    // Advances by exactly one fixed step per frame, so the count given is the number of physics
    // steps run.
    void StepPhysics(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Step(world.time().fixedDeltaTime);
    }
    // The events recorded since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping empties the member without moving it, so the pointers held by the logs stay
        // valid.
        out.swap(events);
        return out;
    }

    World world;
    std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

}  // namespace engine::test
