// Renderers, materials, cameras and effects authored in content.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContent.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Gives each test an empty content folder on disk, a registry that knows the render components,
// and a world to instantiate into.
class RenderContentTest : public ::testing::Test {
protected:
    RenderContentTest() : root(folder_.Path()) {
        // An output file stream does not create missing folders, so they must exist before Write
        // is called.
        for (const char* d : {"templates", "materials", "textures"}) std::filesystem::create_directories(root / d);
        RegisterRenderContent(registry);
        RegisterRenderContent(registry);  // a second call changes nothing
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // loader can read it straight away.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    // Must stay declared before root: members are initialised in declaration order, and root is
    // built from this folder's path.
    testsupport::TempFolder folder_;
    std::filesystem::path root;
    ComponentRegistry registry;
    World world;
};

TEST_F(RenderContentTest, AuthoredFieldsReachTheComponents) {
    // The last two digits of the colour are its alpha: 0x80 is 128, hence the opacity of 128/255
    // below. The float is authored as 0 to show that a property counts as present whatever its
    // value.
    Write("materials/Dino.json", R"({"type": "Material", "name": "Dino", "shader": "Rim", "color": "#FF800080",
        "floats": [{"name": "_FresnelPower", "value": 0}], "vectors": [{"name": "_Tiling", "value": [1, 2, 0, 0]}]})");
    Write("textures/Preview.json", R"({"type": "RenderTexture", "width": 512, "height": 256})");
    // References between content files are paths relative to the root folder. The camera sits on a
    // child object, so it is fetched with the search that includes children.
    Write("templates/Dino.json", R"({"name": "Dino", "components": [
        {"type": "MeshFilter", "meshName": "Capsule"},
        {"type": "MeshRenderer", "sharedMaterials": ["materials/Dino.json"], "sortingOrder": 2},
        {"type": "ParticleSystem", "loop": false, "duration": 1, "rateOverTime": 0, "playOnAwake": false,
         "shape": "Hemisphere", "bursts": [{"time": 0.1, "count": 30}]}],
      "children": [{"name": "Camera", "components": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 3, "cullingMask": 2048, "depth": -1,
         "clearFlags": "Depth", "targetTexture": "textures/Preview.json"}]}]})");
    ContentLoader loader(root, registry);
    GameObject* dino = world.Instantiate(*loader.LoadTemplate("templates/Dino.json"));
    auto* r = dino->GetComponent<MeshRenderer>();
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->shader, "Rim");
    EXPECT_FLOAT_EQ(r->sharedMaterial()->opacity(), 128.0f / 255.0f);
    EXPECT_TRUE(r->sharedMaterial()->HasProperty("_FresnelPower"));
    // The renderer sets no vector of its own here, so the value comes through from its shared
    // material.
    EXPECT_EQ(r->EffectiveVector("_Tiling"), glm::vec4(1, 2, 0, 0));
    EXPECT_EQ(r->sortingOrder, 2);
    // The renderer has no mesh field in the template; the 1 × 2 × 1 capsule bounds come from the
    // MeshFilter on the same object.
    EXPECT_EQ(r->localBounds().size(), glm::vec3(1, 2, 1));
    auto* p = dino->GetComponent<ParticleSystem>();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->shape, ParticleShape::Hemisphere);
    ASSERT_EQ(p->bursts.size(), 1u);
    EXPECT_EQ(p->bursts[0].count, 30);
    auto* cam = dino->GetComponentInChildren<Camera>();
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // 2048 is 1 << 11, so bit 11 is set and bit 0 is not. Despite its name, CullsLayer is true for
    // a layer that the mask includes.
    EXPECT_TRUE(cam->CullsLayer(11));
    EXPECT_FALSE(cam->CullsLayer(0));
    // The width is that of the target texture, not of a screen.
    EXPECT_EQ(cam->pixelWidth(), 512);
}

TEST_F(RenderContentTest, UnknownFieldIsALoadError) {
    // The field the camera knows is orthographicSize; a near miss must stop the load instead of
    // being ignored and leaving the default in place.
    Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Camera", "orthoSize": 3}]})");
    ContentLoader loader(root, registry);
    EXPECT_THROW(loader.LoadTemplate("templates/Bad.json"), ContentError);
}

}  // namespace
}  // namespace engine
