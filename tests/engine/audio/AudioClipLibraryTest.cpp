/*
 * Checks how a folder of WAV files becomes a set of clips found by name. Each test writes short
 * silent files into a temporary folder, loads it and looks at what the library holds afterwards.
 * Loading is all or nothing: one bad file or one name already taken leaves the library as it was
 * before the call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/WavWriter.h"

namespace engine {
namespace {

using test::TempFolder;

// The sample count is the length times the rate, cut to a whole number: 0.25 s at 8000 Hz gives
// 2000 mono samples.
void WriteClip(const std::filesystem::path& path, double seconds, int rate = 8000) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate), 0);
    WavWriter::Write(path, samples, rate);
}

class AudioClipLibraryTest : public ::testing::Test {
protected:
    TempFolder dir;
    AudioClipLibrary library;
};

TEST_F(AudioClipLibraryTest, LoadsEveryWavOfAFolderByStemWithItsLength) {
    WriteClip(dir.Path() / "money_1.wav", 0.25);
    // The capital extension must be accepted too, and it is not part of the clip's name.
    WriteClip(dir.Path() / "spawn_trex.WAV", 1.5);
    std::ofstream(dir.Path() / "readme.txt") << "not a clip";
    std::filesystem::create_directory(dir.Path() / "nested.wav");  // a folder, not a file
    library.LoadFolder(dir.Path());

    EXPECT_EQ(library.Names(), (std::vector<std::string>{"money_1", "spawn_trex"}));
    ASSERT_TRUE(library.Find("money_1"));
    EXPECT_DOUBLE_EQ(library.Find("money_1")->Length(), 0.25);
    EXPECT_DOUBLE_EQ(library.Find("spawn_trex")->Length(), 1.5);
    EXPECT_EQ(library.Find("readme"), nullptr);
    EXPECT_EQ(library.Find("Money_1"), nullptr);  // names are exact
    EXPECT_EQ(library.Clips().size(), 2u);
}

TEST_F(AudioClipLibraryTest, ABadFileNamesItselfAndAddsNothing) {
    WriteClip(dir.Path() / "a_good.wav", 0.1);
    std::ofstream(dir.Path() / "b_broken.wav") << "garbage bytes, no header";
    WriteClip(dir.Path() / "c_good.wav", 0.1);
    try {
        library.LoadFolder(dir.Path());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("b_broken.wav"), std::string::npos) << e.what();
    }
    // The good files on either side of the broken one are dropped as well, whichever order the
    // folder is read in.
    EXPECT_EQ(library.Size(), 0u);
}

TEST_F(AudioClipLibraryTest, MissingFolderIsAnError) {
    EXPECT_THROW(library.LoadFolder(dir.Path() / "nope"), std::runtime_error);
}

TEST_F(AudioClipLibraryTest, ANameTakenTwiceIsAnErrorAndKeepsTheFirst) {
    WriteClip(dir.Path() / "tame.wav", 0.5);
    library.LoadFolder(dir.Path());
    TempFolder other;
    WriteClip(other.Path() / "tame.wav", 2.0);
    // A free name, which must still not be added because its neighbour clashes.
    WriteClip(other.Path() / "button.wav", 0.1);
    try {
        library.LoadFolder(other.Path());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("a clip called 'tame' is already loaded"), std::string::npos);
    }
    EXPECT_EQ(library.Names(), std::vector<std::string>{"tame"});
    EXPECT_DOUBLE_EQ(library.Find("tame")->Length(), 0.5);
    // Adding the very same clip again is also a clash, as the name alone decides. A null clip is a
    // different kind of error, std::invalid_argument.
    EXPECT_THROW(library.Add(library.Find("tame")), std::runtime_error);
    EXPECT_THROW(library.Add(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
