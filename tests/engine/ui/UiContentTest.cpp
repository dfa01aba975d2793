// An interface authored in content: layout fields, images, texts, a button's
// click list and the joystick's references.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "UiTestScene.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiContent.h"
#include "support/TempFolder.h"

namespace engine::test {
namespace {

// Gives every test a temporary content folder with three small sprites and a registry that knows
// the render and interface components. A test writes its template as JSON, loads it through a new
// ContentLoader on that folder and then inspects the created objects or the reported error.
class UiContentTest : public UiScene {
protected:
    UiContentTest() : root(folder_.Path()) {
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "sprites");
        // These are the only sprites in the folder, so any other name in a template counts as
        // unknown.
        for (const char* name : {"bar", "button", "button_down"})
            Write(std::string("sprites/") + name + ".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="8"/>)");
        RegisterRenderContent(registry);
        RegisterUiContent(registry);
        RegisterUiContent(registry);  // a second call changes nothing
    }
    // Replaces a file of the same name and closes it before returning, so a loader can read it at
    // once. The stream does not create folders and a failed write is not reported, so the folder
    // must already exist.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    // Must stay declared before root, which is initialised from its path; members are built in
    // declaration order.
    testsupport::TempFolder folder_;
    std::filesystem::path root;
    ComponentRegistry registry;
};

TEST_F(UiContentTest, AuthoredInterfaceLaysOutAndClicks) {
    // The template brings its own canvas with a 540 x 960 reference, apart from the fixture's.
    // Object references are paths relative to the object that holds the component: "../Bar" leads
    // from the button to its sibling, and "Background/Handle" goes two levels down from the
    // joystick.
    Write("templates/Hud.json", R"({"name": "Hud", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2},
        {"type": "CanvasScaler", "referenceResolution": [540, 960]}],
      "children": [
        {"name": "Coins", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "sizeDelta": [150, 40], "anchoredPosition": [-10, -10]},
          {"type": "Text", "text": "0", "fontSize": 28, "alignment": "Right", "color": "#FFD700"}]},
        {"name": "Bar", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 20]},
          {"type": "Image", "sprite": "bar", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]},
        {"name": "Close", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 100]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "../Bar", "method": "GameObject.SetActive", "argument": false}]}]},
        {"name": "Joystick", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5]},
          {"type": "Image", "color": [1, 1, 1, 0]},
          {"type": "FloatingJoystick", "background": "Background", "handle": "Background/Handle", "deadZone": 0.2}],
         "children": [{"name": "Background", "components": [{"type": "RectTransform", "sizeDelta": [150, 150]}],
           "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}]}]}]}]})");
    ContentLoader loader(root, registry);
    GameObject* hud = world.Instantiate(*loader.LoadTemplate("templates/Hud.json"));
    // One step lets the new canvas work out its scale before rectangles are read.
    world.Step(0.02f);
    auto* coins = hud->transform().Find("Coins")->gameObject().GetComponent<Text>();
    EXPECT_EQ(coins->alignment, TextAlignment::Right);
    EXPECT_EQ(coins->fontSize, 28.0f);
    // The template does not mention this field, so the check covers the default: a text lets the
    // pointer through.
    EXPECT_FALSE(coins->raycastTarget);
    // Laid out for 540 x 960 on a 1080 x 1920 screen: twice the size.
    ExpectRect(coins->rectTransform()->ScreenRect(), {1080 - 20 - 300, 1920 - 20 - 80, 300, 80});
    auto* bar = hud->transform().Find("Bar")->gameObject().GetComponent<Image>();
    EXPECT_EQ(bar->imageType, ImageType::Filled);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    auto* stick = hud->transform().Find("Joystick")->gameObject().GetComponent<FloatingJoystick>();
    // Stops the test if the path was not resolved, since the next line follows the reference.
    ASSERT_TRUE(stick->handle);
    EXPECT_EQ(stick->handle->gameObject().name(), "Handle");
    EXPECT_FLOAT_EQ(stick->deadZone, 0.2f);

    auto* close = hud->transform().Find("Close")->gameObject().GetComponent<RectTransform>();
    // The button fills the top left 200 x 200 pixels and the joystick area ends at half the
    // height, so nothing covers it and the tap reports true.
    EXPECT_TRUE(events().Tap(*close));
    // The click ran the bound call with its authored argument of false, which switched the bar
    // off.
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

TEST_F(UiContentTest, TextEffectsAndAPressedPictureAreAuthored) {
    Write("templates/Label.json", R"({"name": "Label", "components": [{"type": "RectTransform"},
        {"type": "Text", "text": "12", "outlineWidth": 3, "outlineColor": "#102030", "shadowOffset": [2, -4], "shadowColor": [0, 0, 0, 0.5]},
        {"type": "Image", "sprite": "button"}, {"type": "Button", "pressedSprite": "button_down"}]})");
    ContentLoader loader(root, registry);
    GameObject* label = world.Instantiate(*loader.LoadTemplate("templates/Label.json"));
    auto* text = label->GetComponent<Text>();
    EXPECT_FLOAT_EQ(text->outlineWidth, 3.0f);
    // Colour text holds two hex digits per channel. The three pairs differ, so reading blue also
    // catches a swapped order.
    EXPECT_FLOAT_EQ(text->outlineColor.b, 0x30 / 255.0f);
    EXPECT_EQ(text->shadowOffset, glm::vec2(2, -4));
    EXPECT_EQ(label->GetComponent<Button>()->pressedSprite, "button_down");
}

// Sprite names are the files of sprites/: a name none provides, or one that
// is not a plain name, fails the load where it is written.
TEST_F(UiContentTest, ASpriteNoFileProvidesIsALoadErrorAtItsPath) {
    // Each case gives the components to insert, the JSON path where the error must appear and a
    // part of its message.
    struct Case {
        const char* components;
        const char* path;
        const char* says;
    } cases[] = {
        {R"({"type": "Image", "sprite": "coin"})", "/components/1/sprite", "sprites/coin.svg"},
        {R"({"type": "Image", "sprite": "../templates/Bad"})", "/components/1/sprite", "letters, digits"},
        {R"({"type": "Image", "sprite": "bar"}, {"type": "Button", "pressedSprite": "bar_down"})", "/components/2/pressedSprite",
         "no sprite \"bar_down\""},
    };
    for (const auto& c : cases) {
        // The inserted text follows a RectTransform at index 0, so the first authored component is
        // number 1. In the last case the image is valid and takes that place, which puts the
        // button's error at number 2.
        Write("templates/Bad.json", std::string(R"({"name": "Bad", "components": [{"type": "RectTransform"}, )") + c.components + "]}");
        // The file is rewritten for every case, and a new loader reads it each time.
        ContentLoader loader(root, registry);
        try {
            loader.LoadTemplate("templates/Bad.json");
            ADD_FAILURE() << c.components << " loaded";
        } catch (const ContentError& e) {
            // Exactly one problem is expected, and the assert guards the reads of the first entry
            // below.
            ASSERT_EQ(e.problems().size(), 1u) << e.what();
            EXPECT_EQ(e.problems()[0].file, "templates/Bad.json");
            EXPECT_EQ(e.problems()[0].jsonPath, c.path);
            EXPECT_NE(e.problems()[0].message.find(c.says), std::string::npos) << e.problems()[0].message;
        }
    }
    // No sprite at all is fine.
    Write("templates/Plain.json", R"({"name": "Plain", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": ""}]})");
    ContentLoader loader(root, registry);
    EXPECT_NO_THROW(loader.LoadTemplate("templates/Plain.json"));
}

TEST_F(UiContentTest, UnknownEnumNameIsALoadError) {
    Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "RectTransform"},
        {"type": "Image", "imageType": "Round"}]})");
    ContentLoader loader(root, registry);
    // Just the kind of exception is checked here, not its path or message.
    EXPECT_THROW(loader.LoadTemplate("templates/Bad.json"), ContentError);
}

}  // namespace
}  // namespace engine::test
