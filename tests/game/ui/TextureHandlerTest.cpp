// The material switcher: every marked renderer, loaded or not, switches at
// once and back; a handler missing its renderer or new material is reported
// by name and skipped while the others switch.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ui/TextureHandler.h"

namespace game::test {
namespace {

using namespace engine;

// Puts handlers on objects in one world and calls the switch or the revert on a single handler,
// then checks what the others show. Two materials tell the states apart: plain before a switch,
// glowing after it. A handler's oldMat records what it showed before, so it also tells whether
// that handler took part.
class TextureHandlerTest : public ::testing::Test {
protected:
    // The flags leave out one part at a time. The object is deactivated last, after its components
    // are in place, and oldMat stays unset for the switch to fill.
    TextureHandler* Handler(const std::string& name, bool withRenderer, bool withNewMat, bool active = true) {
        GameObject* o = GameObject::Create(name);
        auto* h = o->AddComponent<TextureHandler>();
        if (withRenderer) {
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(&plain);
            h->textureRenderer = r;
        }
        if (withNewMat) h->newMat = &glowing;
        o->SetActive(active);
        return h;
    }
    Material* Shown(TextureHandler* h) { return h->textureRenderer->sharedMaterial(); }

    World world;
    Material plain, glowing;
};

TEST_F(TextureHandlerTest, EveryMarkedRendererSwitchesAndComesBackEvenWhenInactive) {
    TextureHandler* a = Handler("A", true, true);
    TextureHandler* b = Handler("B", true, true, false);
    a->ChangeTexture();
    EXPECT_EQ(Shown(a), &glowing);
    EXPECT_EQ(Shown(b), &glowing);
    EXPECT_EQ(b->oldMat.Get(), &plain);
    // Called on the inactive handler this time: the revert reaches every handler as well,
    // whichever one it is called on.
    b->RevertChange();
    EXPECT_EQ(Shown(a), &plain);
    EXPECT_EQ(Shown(b), &plain);
}

TEST_F(TextureHandlerTest, AHandlerMissingAPartIsReportedByNameAndSkipped) {
    struct Case {
        bool renderer, newMat;
        const char* message;
    };
    const Case cases[] = {
        {false, true, "Please check Broken textureRenderer variable"},
        {true, false, "Please check Broken newMat variable"},
    };
    // The world is shared by both passes, so the second also holds the first pass's handlers; the
    // checks look at the current pair.
    for (const Case& c : cases) {
        TextureHandler* good = Handler("Good", true, true);
        TextureHandler* broken = Handler("Broken", c.renderer, c.newMat);
        LogCapture log;
        good->ChangeTexture();
        EXPECT_TRUE(log.ContainsError(c.message)) << c.message;
        EXPECT_EQ(Shown(good), &glowing) << c.message;
        EXPECT_FALSE(broken->oldMat) << c.message;
        // Shown reads through textureRenderer, which is null in the case without a renderer.
        if (c.renderer) {
            EXPECT_EQ(Shown(broken), &plain) << c.message;
        }
    }
}

TEST_F(TextureHandlerTest, RevertBeforeAnySwitchChangesNothing) {
    TextureHandler* a = Handler("A", true, true);
    // Set by hand to look switched: it shows glowing and remembers plain. If b's revert went
    // ahead, a would turn plain, so staying glowing proves that nothing ran.
    a->textureRenderer->SetSharedMaterial(&glowing);
    a->oldMat = &plain;
    TextureHandler* b = Handler("B", true, true);
    b->RevertChange();  // b has never switched
    EXPECT_EQ(Shown(a), &glowing);
}

}  // namespace
}  // namespace game::test
