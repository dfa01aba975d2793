// An enclosure's and the visitor manager's records in a save file the game
// wrote, read back in the reference runtime (Mono's binary serializer).
#include <gtest/gtest.h>

#include "game/park/VisitorManager.h"
#include "support/MonoSaveDump.h"
#include "tests/game/park/EnclosureScene.h"

namespace game::test {
namespace {

// Wakes a pen and a visitor manager, changes the pen through its own methods, saves twice and has
// Mono print the file, so both record layouts are checked by an outside reader. The ids are set
// before waking because the records are stored under them. Without mcs and mono the test is
// skipped.
class EnclosureInteropTest : public EnclosureScene {};

TEST_F(EnclosureInteropTest, ReferenceRuntimeReadsTheEnclosureAndVisitorRecords) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    Ground();
    Pen pen = MakePen("Pen", {0, 0, 10});
    pen.object->GetComponent<SaveableEntity>()->_id.Value = "7d0e4c1a-2b3f-4a5e-8c9d-0e1f2a3b4c5d";
    Wake(pen);
    pen.enclosure->SetCatchedDinosaurCount(7);
    // One call gains one level even though 7 is past both 3 and 6, so the record says level=1.
    pen.enclosure->CheckLevel();  // level 1
    glm::vec3 at;
    int index;
    // Each call takes one place on the pile, and the taken places are what coinAmount=5 records.
    for (int i = 0; i < 5; ++i) pen.enclosure->GetPosition(at, index);

    GameObject* v = GameObject::Create("Visitors");
    v->SetActive(false);
    v->AddComponent<SaveableEntity>()->_id.Value = "1a2b3c4d-5e6f-4a7b-8c9d-aabbccddeeff";
    auto* visitors = v->AddComponent<VisitorManager>();
    visitors->maxVisitorCount = 6;
    visitors->pooledObjects = 0;
    v->SetActive(true);
    Step();
    saves->Save();
    saves->Save();  // read back and merged

    auto [code, out] = testsupport::DumpSaveWithMono(folder.Path(), folder.Path() / "save.txt");
    ASSERT_EQ(code, 0) << out;
    // Searched for rather than compared whole, so the order of the entities in the dump does not
    // matter.
    EXPECT_NE(out.find("7d0e4c1a-2b3f-4a5e-8c9d-0e1f2a3b4c5d Enclosure Enclosure+SaveData "
                       "coinAmount=5,catchedDinosaurCount=7,level=1\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("1a2b3c4d-5e6f-4a7b-8c9d-aabbccddeeff VisitorManager VisitorManager+SaveData savedVisitorCount=6\n"),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace game::test
