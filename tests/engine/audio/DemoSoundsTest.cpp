// The demo park's clips: one for every name the game plays, each a distinct
// short sound, and exactly what the generator makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClipLibrary.h"
#include "support/RunCommand.h"

namespace engine {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(SAURPARK_SOURCE_DIR) / "content" / "sounds";

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Same header, samples within 2 steps (another maths library may round differently).
void ExpectSameSound(const std::string& made, const std::string& committed, const std::string& name) {
    // An ASSERT here leaves only this helper, not the test that called it. Equal sizes are what
    // allow one index to be used for both strings below.
    ASSERT_EQ(made.size(), committed.size()) << name;
    ASSERT_GE(made.size(), 44u) << name;
    EXPECT_EQ(made.substr(0, 44), committed.substr(0, 44)) << name;
    int worst = 0;
    // Samples start after the 44 header bytes, two bytes each. The bound i + 1 keeps a trailing
    // odd byte from being read as half a sample.
    for (size_t i = 44; i + 1 < made.size(); i += 2) {
        auto sample = [](const std::string& s, size_t at) {
            // The bytes go through uint8_t so that a negative char does not spread its sign into
            // the high byte. The cast to int16_t then restores the sample's sign: FE FF becomes
            // 0xFFFE, which is -2.
            return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
        };
        worst = std::max(worst, std::abs(sample(made, i) - sample(committed, i)));
    }
    EXPECT_LE(worst, 2) << name << " differs from the committed file";
}

TEST(DemoSounds, EveryClipTheGamePlaysIsThereAndShort) {
    const char* names[] = {"attack", "money_1", "money_2", "money_3", "tile_purchase", "buy_enclosure",
                           "enclosure_upgrade", "dino_jump_1", "dino_jump_2", "tame", "button", "player_upgrade",
                           "player_step_1", "player_step_2", "player_step_3", "spawn_brachiosaurus",
                           "spawn_stegosaurus_and_triceratops", "spawn_trex", "spawn_velociraptor"};
    AudioClipLibrary library;
    library.LoadFolder(kSounds);
    for (const char* name : names) {
        auto clip = library.Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.03) << name;
        EXPECT_LT(clip->Length(), 2.0) << name;
    }
    // Each name was found above, so an equal count means the folder holds no clip missing from the
    // list.
    EXPECT_EQ(library.Size(), std::size(names));

    std::set<std::string> contents;
    // The set keeps one copy of equal contents, so two clips with identical bytes make it smaller
    // than the library.
    for (const auto& clip : library.Clips()) contents.insert(ReadAll(clip->Path()));
    EXPECT_EQ(contents.size(), library.Size()) << "two clips are the same sound";
}

TEST(DemoSounds, TheGeneratorMakesTheCommittedFiles) {
    test::TempFolder dir;
    // The quotes keep paths with spaces whole.
    const std::string command =
        std::string("\"") + SOUNDGEN_PATH + "\" \"" + dir.Path().string() + "\" > /dev/null";
    ASSERT_EQ(testsupport::RunCommand(command).first, 0);
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++count;
        const auto committed = kSounds / entry.path().filename();
        ASSERT_TRUE(std::filesystem::exists(committed)) << committed;
        ExpectSameSound(ReadAll(entry.path()), ReadAll(committed), entry.path().filename().string());
    }
    // The loop only looks at files the generator made, so this count is what catches one it failed
    // to make.
    EXPECT_EQ(count, 19u);
}

}  // namespace
}  // namespace engine
