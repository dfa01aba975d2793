#pragma once
// A headless world with the guide arrow and tutorial steps made in code: each
// step has its own start and completion channels, whose raises are noted in
// `log` ("start:Name", "done:Name"), and a target object in the scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Arrow.h"
#include "game/ui/TutorialEvent.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialStep.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {

class TutorialFixture : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arrow = engine::GameObject::Create("GuideArrow")->AddComponent<Arrow>();
        purchaseTarget = engine::GameObject::Create("NextSpot");
        arrow->SetArrowTransform(&purchaseTarget->transform());
    }
    void TearDown() override {
        world.reset();
        steps.clear();
        events.clear();
        CoreTest::TearDown();
    }

    TutorialEvent* Channel(const std::string& note) {
        events.push_back(std::make_unique<TutorialEvent>());
        TutorialEvent* e = events.back().get();
        e->Subscribe([this, note] { log.push_back(note); });
        return e;
    }
    // A step pointing at a new object of its name.
    TutorialStep* MakeStep(const std::string& name) {
        steps.push_back(std::make_unique<TutorialStep>());
        TutorialStep* s = steps.back().get();
        s->onStart.emplace_back(Channel("start:" + name));
        s->onComplete.emplace_back(Channel("done:" + name));
        s->arrowTarget = &engine::GameObject::Create(name + "Target")->transform();
        return s;
    }
    // The level's tutorial over `main` (and `special`), created as a level's
    // objects are: its fields first, then its object wakes.
    TutorialManager* MakeManager(const std::vector<TutorialStep*>& main, const std::vector<TutorialStep*>& special = {}) {
        engine::GameObject* o = engine::GameObject::Create("Tutorial");
        o->SetActive(false);
        auto* m = o->AddComponent<TutorialManager>();
        for (auto* s : main) m->tutorialSteps.emplace_back(s);
        for (auto* s : special) m->specialTutorials.emplace_back(s);
        o->SetActive(true);
        return m;
    }

    Arrow* arrow = nullptr;
    engine::GameObject* purchaseTarget = nullptr;
    std::vector<std::unique_ptr<TutorialStep>> steps;
    std::vector<std::unique_ptr<TutorialEvent>> events;
    std::vector<std::string> log;
};

}  // namespace game::test
