// What the renderer is given from the scene, and where it puts it on screen.
#include <gtest/gtest.h>

#include "app/desktop/CameraMatrices.h"
#include "app/desktop/FrameCollector.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

using namespace app::desktop;

namespace {

// Every test starts from one scene with an orthographic camera tagged MainCamera and one material,
// look. Thing adds objects that share that material, so a test can compare what the collector
// reports with the values set here.
struct DesktopFrame : ::testing::Test {
    engine::World world;
    engine::Material look;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        // The screen is sized before the camera exists, and the camera is never told a size
        // itself. ScreenPositionsAgreeWithTheCamera has to pass the same 480 by 640 to
        // CameraMatrices.
        engine::Screen::SetSize(480, 640);
        world.CreateScene("Test");
        auto* cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        // Ten up, ten back and pitched 45 degrees, the view axis drops as fast as it goes forward,
        // so it meets the ground at the world origin. Objects near the origin are therefore in
        // view.
        cam->transform().SetPosition({0, 10, -10});
        cam->transform().SetEulerAngles({45, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6;
        look.color = {0.2f, 0.4f, 0.6f, 1.0f};
        // The two shader values differ from each other, so a mix-up between look.clip and
        // look.fresnelPower in the collected draw would show.
        look.SetFloat("_Clip", 0.25f);
        look.SetFloat("_FresnelPower", 0.5f);
    }
    // The screen size is static and outlives the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override { engine::Screen::Reset(); }

    // Builds an object with a mesh looked up by name and returns its renderer, so that a test can
    // go on to override its look. Objects land on layer 0 unless told otherwise.
    engine::MeshRenderer* Thing(const std::string& name, const std::string& mesh, glm::vec3 at, int layer = 0) {
        auto* o = engine::GameObject::Create(name);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        o->AddComponent<engine::MeshFilter>()->meshName = mesh;
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(&look);
        return r;
    }
};

}  // namespace

// Four objects go in and two come out: x = 500 is far outside a view of orthographic size 6, and
// layer 5 is masked off. The checks by index expect the box before the ground, the order in which
// they were created.
TEST_F(DesktopFrame, CollectsWhatTheMainCameraSeesWithItsLook) {
    Thing("Box", "Box", {0, 0.5f, 0});
    Thing("Ground", "Plane", {0, 0, 0});
    Thing("Far away", "Box", {500, 0, 0});
    Thing("Hidden layer", "Box", {1, 0, 0}, 5);
    // Clears bit 5 alone, so the objects on layer 0 stay visible.
    camera->cullingMask = ~(1 << 5);
    world.Step(0.02f);

    FrameDescription f = FrameCollector::Collect(world);
    EXPECT_EQ(f.camera.orthographicSize, 6.0f);
    EXPECT_NEAR(f.camera.position.y, 10.0f, 1e-4f);
    ASSERT_EQ(f.meshes.size(), 2u) << "off-screen and culled layers are left out";
    const MeshDraw& box = f.meshes[0];
    EXPECT_EQ(box.look.color, look.color);
    EXPECT_FLOAT_EQ(box.look.clip, 0.25f);
    EXPECT_FLOAT_EQ(box.look.fresnelPower, 0.5f);
    EXPECT_TRUE(box.castShadow);
    EXPECT_FALSE(box.doubleSided);
    // Thing sets no shadow option on either object, so the difference has to come from the mesh:
    // Plane against Box.
    EXPECT_FALSE(f.meshes[1].castShadow) << "the flat ground throws no shadow";
}

// The block belongs to one renderer and wins over the shared material: look says 0.5 for
// _FresnelPower, the block 0.9, and the draw carries 0.9. The same object shows that a mesh filled
// in by code is drawn from both sides and casts no shadow, unlike the named Box above.
TEST_F(DesktopFrame, PropertyBlocksAndCodeBuiltMeshes) {
    auto* r = Thing("Cone", "Box", {0, 0, 0});
    engine::MaterialPropertyBlock block;
    block.SetFloat("_FresnelPower", 0.9f);
    r->SetPropertyBlock(block);
    auto& mesh = r->gameObject().GetComponent<engine::MeshFilter>()->mesh();
    mesh.Clear();
    mesh.vertices = {{0, 0, 0}, {1, 0, 2}, {-1, 0, 2}};
    mesh.triangles = {0, 1, 2};
    // The bounds come from the vertices, so this has to follow filling them in: here x runs from
    // -1 to 1 and z from 0 to 2.
    mesh.RecalculateBounds();
    world.Step(0.02f);
    FrameDescription f = FrameCollector::Collect(world);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_FLOAT_EQ(f.meshes[0].look.fresnelPower, 0.9f);
    EXPECT_TRUE(f.meshes[0].doubleSided);
    EXPECT_FALSE(f.meshes[0].castShadow);
}

// With a point shape and no start speed the particles stay where they are born. A position left
// relative to the emitter would read (0, 0, 0) instead of (3, 1, 0).
TEST_F(DesktopFrame, ParticlesAreInTheWorld) {
    auto* o = engine::GameObject::Create("Sparks");
    o->transform().SetPosition({3, 1, 0});
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->shape = engine::ParticleShape::Point;
    p->startSpeed = 0;
    p->rateOverTime = 50;
    p->Play();
    world.Run(0.5, 0.02f);
    FrameDescription f = FrameCollector::Collect(world);
    // Half a second at 50 a second should give about 25 particles. Without this check the loop
    // below would pass on an empty list.
    ASSERT_FALSE(f.particles.empty());
    for (const auto& d : f.particles) EXPECT_NEAR(glm::length(d.position - glm::vec3(3, 1, 0)), 0.0f, 1e-3f);
}

// Switching off the camera's object leaves no view to collect for, and the result must be a frame
// without meshes even though a box stands in the scene.
TEST_F(DesktopFrame, NoCameraDrawsNothing) {
    camera->gameObject().SetActive(false);
    Thing("Box", "Box", {0, 0, 0});
    world.Step(0.02f);
    EXPECT_TRUE(FrameCollector::Collect(world).meshes.empty());
}

TEST_F(DesktopFrame, ScreenPositionsAgreeWithTheCamera) {
    world.Step(0.02f);
    FrameDescription f = FrameCollector::Collect(world);
    CameraMatrices m(f.camera, {480, 640});
    // The origin lies on the view axis and lands at the screen's centre, (240, 320), where
    // flipping y changes nothing. The other two points lie off the centre line, so they would
    // expose a missing flip.
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 1, 3), glm::vec3(-4, 0, -2)}) {
        glm::vec3 ours = m.WorldToScreen(p);
        glm::vec3 engines = camera->WorldToScreenPoint(p);  // origin bottom left
        EXPECT_NEAR(ours.x, engines.x, 0.01f);
        EXPECT_NEAR(ours.y, 640.0f - engines.y, 0.01f);
        // The depth from WorldToScreen goes back in with the pixel, because a pixel alone stands
        // for a whole line of world points.
        glm::vec3 back = m.ScreenToWorld({ours.x, ours.y}, ours.z);
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
    }
    // +x of the world is to the right on screen.
    EXPECT_GT(m.WorldToScreen({1, 0, 0}).x, m.WorldToScreen({0, 0, 0}).x);
}

// Preview cameras: the ones drawing into a live texture, lowest depth first,
// each seeing only its own layers through its own view, while the screen
// keeps to the main camera and the layers it culls.
TEST_F(DesktopFrame, CamerasDrawingIntoTexturesAreCollectedOneByOne) {
    auto texture = [] {
        engine::RenderTexture d;
        d.width = 128;
        d.height = 64;
        return engine::RenderTexture::CreateLike(d);
    };
    // These shared pointers keep the textures alive while the cameras are only handed raw
    // pointers. Resetting off further down therefore leaves its cameras without a live target.
    auto released = texture(), late = texture(), early = texture(), off = texture();
    released->Release();
    auto preview = [&](const char* name, float depth, std::shared_ptr<engine::RenderTexture>& t) {
        auto* o = engine::GameObject::Create(name);
        o->transform().SetPosition({100, -1000, -8});
        auto* c = o->AddComponent<engine::Camera>();
        c->depth = depth;
        c->targetTexture = t.get();
        c->cullingMask = 1 << 8;
        c->backgroundColor = {0, 0, 0, 0};
        return c;
    };
    // The camera with the higher depth is created first, so the expected order, -1 before 2, can't
    // come from creation order.
    engine::Camera* second = preview("Late", 2, late);
    engine::Camera* first = preview("Early", -1, early);
    preview("Released", 0, released);
    preview("Disabled", 0, off)->SetEnabled(false);
    preview("Gone", 0, off);
    off.reset();
    // With neither texture nor tag, this camera must not be listed as offscreen, nor take the
    // screen from the main camera despite its depth of 5.
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<engine::Camera>();
    plain->depth = 5;
    Thing("Shown", "Box", {100, -1000, 0}, 8);
    // Stands one unit behind the shown box, in the preview camera's line of sight, so only the
    // layer mask can keep it out.
    Thing("Park", "Box", {100, -1000, 1}, 0);
    camera->cullingMask = ~(1 << 8);
    world.Step(0.02f);

    EXPECT_EQ(FrameCollector::OffscreenCameras(world), (std::vector<engine::Camera*>{first, second}));
    EXPECT_EQ(FrameCollector::ScreenCamera(world), camera) << "the main camera still shows the screen";

    FrameDescription f = FrameCollector::Collect(world, *first);
    EXPECT_EQ(f.camera.position, glm::vec3(100, -1000, -8));
    // The main camera is orthographic and the preview cameras are not, so this shows the view was
    // taken from the camera passed in.
    EXPECT_FALSE(f.camera.orthographic);
    EXPECT_EQ(f.camera.background, glm::vec4(0)) << "a clear background keeps its alpha";
    ASSERT_EQ(f.meshes.size(), 1u) << "only the preview layer";
    // glm matrices are stored by column, and column 3 holds the translation.
    EXPECT_EQ(glm::vec3(f.meshes[0].model[3]), glm::vec3(100, -1000, 0));

    for (const MeshDraw& d : FrameCollector::Collect(world).meshes)
        EXPECT_NE(glm::vec3(d.model[3]), glm::vec3(100, -1000, 0)) << "the screen leaves the preview layer out";
}
