// The species as authored: one data asset per kind, each species' template
// with its own body and colour, and the values content may not hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/dinosaurs/Dinosaur.h"
#include "support/AllContent.h"
#include "support/TempFolder.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Loads the shipped JSON from the source tree's content folder and checks it against the
// DinosaurType enum, so a species added there without its data file or template fails here. The
// fixture registers the content types for every test, and the tests build their own ContentLoader
// on that registry. The last test swaps the real folder for one written by TempContent, so that
// bad values can be loaded and the reported file, JSON path and message compared.
class DinosaurContentTest : public ::testing::Test {
protected:
    DinosaurContentTest() { testsupport::RegisterAllContent(registry); }
    ComponentRegistry registry;
    fs::path content = fs::path(SAURPARK_SOURCE_DIR) / "content";
};

TEST_F(DinosaurContentTest, EverySpeciesAndEveryAlphaHasItsData) {
    ContentLoader loader(content, registry);
    std::set<DinosaurType> seen;
    // Walks the enum by index, so its values must run from 0 without gaps. The name from
    // DinosaurTypeName is also the file name and the sprite suffix, so renaming a species means
    // renaming those too.
    for (int i = 0; i < kDinosaurTypeCount; ++i) {
        const std::string name(DinosaurTypeName(static_cast<DinosaurType>(i)));
        Ref<DinosaurData> d = loader.LoadAsset<DinosaurData>("data/dinosaurs/" + name + ".json");
        ASSERT_TRUE(d) << name;
        EXPECT_EQ(static_cast<int>(d->type), i) << name;
        EXPECT_GT(d->health, 0.0f) << name;
        EXPECT_GT(d->runSpeed, d->speed) << name << " runs faster than it walks";
        EXPECT_LT(d->runSpeed, 7.0f) << name << " can be caught by the keeper";
        EXPECT_GT(d->stopDstToPlayer, d->alertDistance) << name << " runs beyond where it was alarmed";
        // Equal bounds pass; only a minimum above the maximum is refused.
        EXPECT_LE(d->idleWaitTimeMin, d->idleWaitTimeMax) << name;
        EXPECT_EQ(d->sprite, "dino_" + name);
        seen.insert(d->type);
    }
    // A set drops duplicates, so two files claiming the same type leave it short of the species
    // count.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kDinosaurTypeCount));
    // Small quick kinds charm fast; the giants slowly.
    auto health = [&](const char* n) { return loader.LoadAsset<DinosaurData>(std::string("data/dinosaurs/") + n + ".json")->health; };
    // The three comparisons are strict and form one chain, so giving two neighbours equal health
    // fails as well.
    EXPECT_LT(health("Compsognathus"), health("Velociraptor"));
    EXPECT_LT(health("Velociraptor"), health("Stegosaurus"));
    EXPECT_LT(health("Stegosaurus"), health("Brachiosaurus"));

    // The file name carries the Alpha prefix but the sprite does not: AlphaTrex.json must name
    // special_Trex.
    for (const char* kind : {"Trex", "Triceratops", "Velociraptor", "Oviraptor", "Brachiosaurus"}) {
        Ref<DinosaurData> d = loader.LoadAsset<DinosaurData>(std::string("data/dinosaurs/special/Alpha") + kind + ".json");
        ASSERT_TRUE(d) << kind;
        EXPECT_EQ(d->sprite, std::string("special_") + kind);
    }
}

// Collects the body mesh names and colours in two sets; a mesh or colour used twice leaves its set
// smaller than the species count, so no pairs need comparing.
TEST_F(DinosaurContentTest, EachSpeciesLooksItsOwn) {
    ContentLoader loader(content, registry);
    std::set<std::string> meshes, materials;
    for (int i = 0; i < kDinosaurTypeCount; ++i) {
        const std::string name(DinosaurTypeName(static_cast<DinosaurType>(i)));
        TemplateRef t = loader.LoadTemplate("templates/dinosaurs/species/" + name + ".json");
        ASSERT_TRUE(t) << name;
        const Dinosaur* d = t->GetComponent<Dinosaur>();
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(static_cast<int>(d->baseData->type), i) << name;
        EXPECT_EQ(t->layer(), Dinosaur::WildLayer) << name;
        // The body has to sit at exactly this child path, and a missing node ends the test before
        // its components are read.
        const GameObject* body = t->FindChild("Model/Body");
        ASSERT_NE(body, nullptr) << name;
        meshes.insert(body->GetComponent<MeshFilter>()->meshName);
        const glm::vec4 c = body->GetComponent<MeshRenderer>()->sharedMaterial()->color;
        // A vec4 has no ordering that std::set could use, so the colour becomes text.
        // std::to_string keeps six decimals, so smaller differences count as the same colour, and
        // alpha is left out.
        materials.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    EXPECT_EQ(meshes.size(), static_cast<size_t>(kDinosaurTypeCount)) << "a body per species";
    EXPECT_EQ(materials.size(), static_cast<size_t>(kDinosaurTypeCount)) << "a colour per species";
}

using testsupport::TempContent;

TEST_F(DinosaurContentTest, CharmThatCannotBeDividedIsALoadErrorAtItsPlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* path;
        bool asset;
    };
    const Case cases[] = {
        {"data/Zero.json", R"({"asset": "DinosaurData", "type": "TRex", "health": 0})", "/health", true},
        {"data/Less.json", R"({"asset": "DinosaurData", "type": "TRex", "health": -4})", "/health", true},
        {"templates/Still.json", R"({"components": [{"type": "Dinosaur", "healthReplenishSpeed": 0}]})",
         "/components/0/healthReplenishSpeed", false},
        {"templates/Back.json", R"({"components": [{"type": "Dinosaur", "healthReplenishSpeed": -1}]})",
         "/components/0/healthReplenishSpeed", false},
    };
    for (const Case& c : cases) {
        TempContent files(std::map<std::string, std::string>{{c.file, c.text}});
        ContentLoader loader(files.root(), registry);
        try {
            if (c.asset)
                loader.LoadAsset(c.file);
            else
                loader.LoadTemplate(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const ContentError& e) {
            ASSERT_FALSE(e.problems().empty());
            EXPECT_EQ(e.problems().front().file, c.file);
            EXPECT_EQ(e.problems().front().jsonPath, c.path) << e.what();
            EXPECT_NE(e.problems().front().message.find("expected a number above 0"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game::test
