/*
 * Lays out rectangles for UI tests and checks where they end up. The fixture's constructor sizes
 * the screen and builds the canvas, a test then describes each rectangle as a Box and passes it to
 * Add, and ExpectRect compares the computed result. The screen size is static state, so the
 * destructor resets it for the next test.
 */
#pragma once
// A portrait screen with one overlay canvas laid out for 1080 x 1920, and a
// helper that adds rectangles to it.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

struct Box {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f};
    glm::vec2 position{0.0f};
};

class UiScene : public ::testing::Test {
protected:
    UiScene() {
        Screen::SetSize(1080, 1920);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<CanvasScaler>();
        canvas = root->AddComponent<Canvas>();
    }
    ~UiScene() override { Screen::Reset(); }

    // A null parent puts the rectangle directly under the canvas. With image false the object gets
    // no Image, only its RectTransform.
    RectTransform* Add(const std::string& name, const Box& box, GameObject* parent = nullptr, bool image = true) {
        GameObject* o = GameObject::Create(name, parent ? parent : &canvas->gameObject());
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchors(box.anchorMin, box.anchorMax);
        r->SetPivot(box.pivot);
        r->SetSizeDelta(box.size);
        r->SetAnchoredPosition(box.position);
        if (image) o->AddComponent<Image>();
        return r;
    }
    EventSystem& events() { return world.GetSystem<EventSystem>(); }

    // As a member it is built before the constructor body runs, so it already exists when the
    // canvas objects are created.
    World world;
    Canvas* canvas = nullptr;
};

inline void ExpectRect(const Rect& got, const Rect& want, const std::string& what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

}  // namespace engine::test
