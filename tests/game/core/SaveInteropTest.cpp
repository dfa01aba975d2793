// A save file written by the game reads back in the reference runtime (Mono's
// binary serializer), record for record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int Shell(const std::string& command, std::string& output) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GameSaveInteropTest : public fixture::CoreTest {};

TEST_F(GameSaveInteropTest, ReferenceRuntimeReadsTheGamesSaveFile) {
    if (!OnPath("mcs") || !OnPath("mono")) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    auto* spot = engine::GameObject::Create("Spot");
    spot->AddComponent<SaveableEntity>()->_id.Value = "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0";
    spot->AddComponent<fixture::TilePurchase>()->data = {true, 150};
    auto* pen = engine::GameObject::Create("Pen");
    pen->AddComponent<SaveableEntity>()->_id.Value = "a1b2c3d4-e5f6-4789-9abc-def012345678";
    pen->AddComponent<fixture::TilePurchase>()->data = {false, 2500};
    pen->AddComponent<fixture::Enclosure>()->data = {35, 4, 2};
    auto* empty = engine::GameObject::Create("Empty");
    empty->AddComponent<SaveableEntity>()->_id.Value = "5e4d3c2b-1a09-4876-b543-210fedcba987";
    auto* saves = engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
    saves->Save();
    saves->Save();  // the second full save reads the first back and merges into it

    std::string out;
    std::string exe = (dir / "Saurpark.exe").string();
    ASSERT_EQ(Shell("mcs -nologo -main:GameSaveDump -out:" + exe + " " SAURPARK_SOURCE_DIR "/tests/interop/SaveInterop.cs " SAURPARK_SOURCE_DIR
                    "/tests/interop/GameSaveDump.cs",
                    out),
              0)
        << out;
    out.clear();
    ASSERT_EQ(Shell("mono " + exe + " " + (dir / "save.txt").string(), out), 0) << out;
    EXPECT_EQ(out,
              "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0 TilePurchase TilePurchase+SaveData isPurchased=True,currentCost=150\n"
              "a1b2c3d4-e5f6-4789-9abc-def012345678 TilePurchase TilePurchase+SaveData isPurchased=False,currentCost=2500\n"
              "a1b2c3d4-e5f6-4789-9abc-def012345678 Enclosure Enclosure+SaveData coinAmount=35,catchedDinosaurCount=4,level=2\n");
}

}  // namespace
