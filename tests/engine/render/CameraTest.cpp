#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Needs a living World, since the object is created in it. With zero angles the camera looks along
// +z; a pitch of 90 makes it look straight down.
Camera* MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 euler, bool ortho) {
    auto* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    auto* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    return c;
}

// The screen size is global state, so the destructor resets it even when a failed ASSERT leaves
// the test early.
class ScreenGuard {
public:
    ScreenGuard(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenGuard() { Screen::Reset(); }
};

TEST(CameraConversion, TopDownOrthographicMapsTheGroundOntoTheScreen) {
    World world;
    ScreenGuard screen(1080, 1920);
    Camera* cam = MakeCamera("Main Camera", {0, 10, 0}, {90, 0, 0}, true);
    cam->orthographicSize = 8.0f;  // half the height: 16 units over 1920 pixels
    // 8 * 1080 / 1920 = 4.5 units, the half height times the aspect ratio.
    const float halfWidth = 8.0f * 1080.0f / 1920.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "centre");
    // Looking down, screen right is world +x and screen up is world +z.
    ExpectNear(cam->WorldToViewportPoint({halfWidth, 0, 8}), {1, 1, 10}, 1e-5f, "top right corner");
    // The third component is the distance along the view: from height 10 to height 5 is 5. In an
    // orthographic view it does not affect the other two.
    ExpectNear(cam->WorldToViewportPoint({-halfWidth, 5, -8}), {0, 0, 5}, 1e-5f, "bottom left, nearer");
    ExpectNear(cam->ScreenToWorldPoint({1080, 0, 10}), {halfWidth, 0, -8}, 1e-4f, "screen corner back to the ground");
    // A different pixel size changes the aspect, not the height.
    ExpectNear(cam->WorldToViewportPoint({8, 0, 8}, {1920, 1920}), {1, 1, 10}, 1e-5f, "square screen");
    const Ray ray = cam->ScreenPointToRay({540, 960});
    ExpectNear(ray.direction, {0, -1, 0}, 1e-5f, "orthographic rays run along the view");
}

struct RoundTripCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool ortho;
};

TEST(CameraConversion, WorldScreenWorldRoundTrips) {
    World world;
    ScreenGuard screen(800, 600);
    const RoundTripCase cases[] = {
        {"top-down ortho", {0, 30, 0}, {90, 0, 0}, true},
        {"tilted ortho rig", {12, 20, -15}, {50, 30, 0}, true},
        {"perspective", {1, 2, -10}, {10, -20, 5}, false},
        {"perspective looking back", {0, 5, 10}, {20, 180, 0}, false},
    };
    const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0.5f, 6}, {2, -1, -3}};
    for (const auto& k : cases) {
        Camera* cam = MakeCamera(k.name, k.position, k.euler, k.ortho);
        for (const auto& p : points) {
            // The z of the screen point carries the depth, and the way back needs it: without it a
            // pixel would stand for a whole line of world points.
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            if (s.z <= cam->nearClipPlane) continue;  // behind the camera
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f, k.name);
            const glm::vec3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, k.name);
            ExpectNear(cam->ViewportToWorldPoint(v), p, 2e-3f, k.name);
            // The ray through the screen point passes the world point.
            const Ray ray = cam->ScreenPointToRay({s.x, s.y});
            // The ray need not start at the camera's position, so the point is projected onto it
            // first. The dot product is the distance along the ray because its direction has unit
            // length; a point on the ray then comes back unchanged.
            const glm::vec3 along = p - ray.origin;
            ExpectNear(ray.GetPoint(glm::dot(along, ray.direction)), p, 5e-3f, k.name);
        }
    }
}

TEST(CameraConversion, TargetTextureSetsThePixelSize) {
    World world;
    ScreenGuard screen(1080, 1920);
    Camera* cam = MakeCamera("Preview", {0, 0, -5}, {0, 0, 0}, true);
    RenderTexture texture;
    texture.width = 256;
    texture.height = 128;
    // The texture's size now replaces the 1080 x 1920 screen: the aspect is 256 / 128 = 2, and the
    // middle is at 128, 64.
    cam->targetTexture = &texture;
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {128, 64, 5}, 1e-3f, "texture centre");
}

class EyeRecorder : public Component {
public:
    std::vector<std::string> seen;
    void OnBecameVisible() override { seen.push_back("visible"); }
    void OnBecameInvisible() override { seen.push_back("invisible"); }
    bool HearsVisibility() const override { return true; }
};

class VisibilityTest : public ::testing::Test {
protected:
    // The camera sees 5.625 units to each side in x and 10 in z, and the box sits at the origin.
    // Layer 3 lets the culling tests leave the box out by its mask bit.
    VisibilityTest() : screen(1080, 1920) {
        cam = MakeCamera("Main Camera", {0, 20, 0}, {90, 0, 0}, true);
        cam->gameObject().SetTag("MainCamera");
        cam->orthographicSize = 10.0f;
        dino = GameObject::Create("Dino");
        dino->SetLayer(3);
        dino->AddComponent<MeshFilter>()->meshName = "Box";
        renderer = dino->AddComponent<MeshRenderer>();
        eyes = dino->AddComponent<EyeRecorder>();
    }
    ScreenGuard screen;
    World world;
    Camera* cam = nullptr;
    GameObject* dino = nullptr;
    MeshRenderer* renderer = nullptr;
    EyeRecorder* eyes = nullptr;
};

TEST_F(VisibilityTest, MovingTheCameraAwayAndBackRaisesTheChanges) {
    EXPECT_EQ(Camera::main(), cam);
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible());
    world.Step(0.02f);
    EXPECT_EQ(eyes->seen, (std::vector<std::string>{"visible"})) << "raised once, on the change";
    // The view is 10 * 1080 / 1920 = 5.625 units to each side; the box
    // reaches 0.5 beyond its centre.
    cam->transform().SetPosition({6.0f, 20, 0});
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible()) << "the box's edge is still in view";
    // The view's left edge is now at 6.2 - 5.625 = 0.575, past the box's edge at 0.5. At 6.0 it
    // was at 0.375, still inside the box.
    cam->transform().SetPosition({6.2f, 20, 0});
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible());
    cam->transform().SetPosition({0, 20, 0});
    world.Step(0.02f);
    EXPECT_EQ(eyes->seen, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

TEST_F(VisibilityTest, ScaleAndRotationOfTheObjectCount) {
    // Puts the left edge of the view at 8 - 5.625 = 2.375, between the reach of the two scales
    // tried below.
    cam->transform().SetPosition({8.0f, 20, 0});
    dino->transform().SetLocalScale({4, 1, 1});  // reaches x = 2
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible());
    dino->transform().SetLocalScale({6, 1, 1});  // reaches x = 3 > 8 - 5.625
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible());
    // The turn swaps the extents, so the box reaches only 0.5 in x again although its scale is
    // still 6.
    dino->transform().SetEulerAngles({0, 90, 0});  // now long along z
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(VisibilityTest, CullingMaskAndASecondCameraDecide) {
    cam->cullingMask = ~(1 << 3);
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible()) << "the main camera does not draw layer 3";
    Camera* preview = MakeCamera("Preview", {0, 0, -10}, {0, 0, 0}, true);
    RenderTexture texture;
    preview->targetTexture = &texture;
    // The main camera still leaves out layer 3, so any visibility from here on comes from this
    // camera alone, and ends when it is disabled.
    preview->cullingMask = 1 << 3;
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible()) << "a camera drawing into a texture sees it too";
    preview->SetEnabled(false);
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(VisibilityTest, SwitchingTheRendererOffMakesItInvisibleAtOnce) {
    world.Step(0.02f);
    // No step follows before the checks: disabling raises the event by itself. Enabling again has
    // to wait for the next step.
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(eyes->seen, (std::vector<std::string>{"visible", "invisible"}));
    renderer->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible());
    // Objects deactivated while seen go quietly: their components are off too.
    dino->SetActive(false);
    // Still three events: visible, invisible, visible. Deactivating the object clears the flag
    // without adding a fourth.
    EXPECT_EQ(eyes->seen.size(), 3u);
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(VisibilityTest, PerspectiveCameraDoesNotSeeBehindItself) {
    cam->orthographic = false;
    cam->transform().SetPosition({0, 0, -10});
    cam->transform().SetEulerAngles({0, 0, 0});
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible());
    cam->transform().SetEulerAngles({0, 180, 0});
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible());
    cam->transform().SetEulerAngles({0, 0, 0});
    // The box is 10 units away and reaches 0.5 towards the camera, so a far plane at 5 cuts it
    // off.
    cam->farClipPlane = 5.0f;
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible()) << "beyond the far plane";
}

TEST_F(VisibilityTest, ACodeBuiltMeshSetsTheBounds) {
    auto* filter = dino->GetComponent<MeshFilter>();
    // The left edge of the view is at 10 - 5.625 = 4.375, which the box does not reach but the new
    // mesh, 5 units long, does.
    cam->transform().SetPosition({10.0f, 20, 0});
    world.Step(0.02f);
    EXPECT_FALSE(renderer->isVisible());
    Mesh& cone = filter->mesh();  // starts as a copy of the box
    // Four vertices for each of the box's six faces, so that every face can have its own normals.
    EXPECT_EQ(cone.vertices.size(), 24u);
    cone.Clear();
    cone.vertices = {{0, 0, 0}, {5, 0, 2}, {5, 0, -2}};
    cone.triangles = {0, 1, 2};
    cone.RecalculateBounds();
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible()) << "the view cone reaches x = 5";
    EXPECT_EQ(MeshLibrary::Find("Box")->vertices.size(), 24u) << "the library's box is untouched";
}

// The renderer keeps its world bounds and its mesh between frames; each of
// these changes must still reach the visibility of the next frame.
TEST_F(VisibilityTest, KeptBoundsFollowEveryChangeOfPlaceOrMesh) {
    cam->transform().SetPosition({8.0f, 20, 0});  // sees x from 2.375 to 13.625
    GameObject* holder = GameObject::Create("Holder");
    dino->transform().SetParent(&holder->transform(), false);
    auto* filter = dino->GetComponent<MeshFilter>();
    auto wide = std::make_shared<Mesh>();
    wide->vertices = {{-3, 0, 0}, {3, 0, 1}, {3, 0, -1}};
    wide->triangles = {0, 1, 2};
    wide->RecalculateBounds();
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"nothing yet", [] {}, false},
        {"the parent moved", [&] { holder->transform().SetPosition({2.0f, 0, 0}); }, true},
        {"the parent moved back", [&] { holder->transform().SetPosition({0, 0, 0}); }, false},
        {"the parent scaled", [&] { holder->transform().SetLocalScale({5, 1, 1}); }, true},
        {"the parent scaled back", [&] { holder->transform().SetLocalScale({1, 1, 1}); }, false},
        {"the mesh renamed to one not known", [&] { filter->meshName = "KeptBoundsWideMesh"; }, false},
        {"that name registered", [&] { MeshLibrary::Register("KeptBoundsWideMesh", wide); }, true},
        {"the name registered again, small", [&] { MeshLibrary::Register("KeptBoundsWideMesh", MeshLibrary::Find("Box")); }, false},
        {"a parent placed above the holder",
         [&] {
             GameObject* top = GameObject::Create("Top");
             top->transform().SetPosition({6.0f, 0, 0});
             holder->transform().SetParent(&top->transform(), false);
         },
         true},
    };
    for (const auto& c : cases) {
        c.apply();
        world.Step(0.02f);
        EXPECT_EQ(renderer->isVisible(), c.visible) << "after " << c.change;
    }
}

TEST_F(VisibilityTest, AFilterAddedAfterTheFirstLookIsFound) {
    // Just beyond the view's edge at x = 5.625: only a box's half reaches into it.
    GameObject* late = GameObject::Create("Late");
    late->transform().SetPosition({6.0f, 0, 0});
    auto* r = late->AddComponent<MeshRenderer>();
    world.Step(0.02f);
    EXPECT_FALSE(r->isVisible()) << "nothing to draw yet";
    late->AddComponent<MeshFilter>()->meshName = "Box";
    world.Step(0.02f);
    EXPECT_TRUE(r->isVisible());
}

TEST_F(VisibilityTest, AWorldNothingDrawsStillTellsTheComponentsThatHearVisibility) {
    // A box beside the dinosaur that no component listens to.
    GameObject* prop = GameObject::Create("Prop");
    prop->AddComponent<MeshFilter>()->meshName = "Box";
    auto* propRenderer = prop->AddComponent<MeshRenderer>();
    world.SetDrawn(false);
    world.Step(0.02f);
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_FALSE(propRenderer->isVisible()) << "nobody hears it and nothing draws it";
    cam->transform().SetPosition({6.2f, 20, 0});
    world.Step(0.02f);
    cam->transform().SetPosition({0, 20, 0});
    world.Step(0.02f);
    EXPECT_EQ(eyes->seen, (std::vector<std::string>{"visible", "invisible", "visible"})) << "as in a drawn world";
    world.SetDrawn(true);
    world.Step(0.02f);
    EXPECT_TRUE(propRenderer->isVisible()) << "drawn again, every renderer is looked at";
}

}  // namespace
}  // namespace engine
