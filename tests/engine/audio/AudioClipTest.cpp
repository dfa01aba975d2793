/*
 * Checks that a clip's length and format are read from a WAV file, and that faulty files are
 * refused with a message giving the path and the reason. Valid files come either from WavWriter,
 * which tests writer and reader together, or from WavBytes, which assembles headers and chunks by
 * hand for layouts the writer is not asked for. Lengths follow from the data size divided by the
 * bytes per frame and by the sample rate.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "AudioTestFiles.h"

namespace engine {
namespace {

using test::TempFolder;
using test::WavBytes;

TEST(AudioClip, LengthComesFromTheHeader) {
    struct Case {
        int rate;
        int channels;
        size_t frames;
        double seconds;
    };
    // A frame holds one sample for each channel, so length depends on frames and not on samples:
    // 11025 stereo frames are 22050 samples but only 0.25 s at 44100 Hz. The last two rows cover a
    // single frame and an empty clip, which is valid and has length 0.
    const Case cases[] = {{22050, 1, 22050, 1.0}, {44100, 2, 11025, 0.25}, {8000, 1, 1, 1.0 / 8000}, {48000, 1, 0, 0.0}};
    TempFolder dir;
    for (const auto& c : cases) {
        const auto path = dir.Path() / ("clip_" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + ".wav");
        std::vector<int16_t> samples(c.frames * static_cast<size_t>(c.channels), 1000);
        WavWriter::Write(path, samples, c.rate, c.channels);
        auto clip = AudioClip::FromWavFile(path);
        EXPECT_DOUBLE_EQ(clip->Length(), c.seconds) << path;
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->BitsPerSample(), 16);
        EXPECT_EQ(clip->Name(), path.stem().string());
    }
}

TEST(AudioClip, SkipsOtherChunksWithTheirPadding) {
    // An odd-sized LIST chunk (padded to even) between fmt and data, as editors write.
    TempFolder dir;
    WavBytes wav;
    // A reader that skips 5 bytes and forgets the padding byte would look for the next chunk one
    // byte early. The data is 88200 bytes at 4 bytes per frame, so 22050 frames or 0.5 s.
    wav.Fmt(1, 2, 44100, 16).Chunk("LIST", std::string(5, 'x')).Data(44100 * 4 / 2);
    const auto path = wav.Save(dir.Path() / "tagged.wav");
    EXPECT_DOUBLE_EQ(AudioClip::FromWavFile(path)->Length(), 0.5);
}

TEST(AudioClip, ReadsFloatAndExtensibleFormats) {
    TempFolder dir;
    WavBytes floatWav;
    // Format 3 is floating point, with 4 bytes per mono frame.
    floatWav.Fmt(3, 1, 16000, 32).Data(16000 * 4);
    EXPECT_DOUBLE_EQ(AudioClip::FromWavFile(floatWav.Save(dir.Path() / "float.wav"))->Length(), 1.0);

    WavBytes extensible;
    // Two channels of 24 bits make 6 bytes per frame, so these 72000 bytes are 12000 frames, or
    // 0.25 s at 48000 Hz.
    extensible.FmtExtensible(1, 2, 48000, 24).Data(48000 * 6 / 4);
    auto clip = AudioClip::FromWavFile(extensible.Save(dir.Path() / "ext.wav"));
    EXPECT_DOUBLE_EQ(clip->Length(), 0.25);
    EXPECT_EQ(clip->BitsPerSample(), 24);
}

TEST(AudioClip, BadFilesGiveAnErrorNamingTheFileAndTheFault) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string fault;
    };
    auto riff = [](const std::string& body) { return WavBytes::Riff(body); };
    // Each row has one main fault. "truncated" keeps 60 bytes of a file whose data chunk alone
    // declares 100. "badalign" states 3 bytes per frame where two 16-bit channels need 4. "nofmt"
    // has data before any format, so its size could not be turned into a length.
    const std::vector<Case> cases = {
        {"empty", "", "too short"},
        {"text", "this is not a sound file at all", "not a RIFF/WAVE file"},
        {"avi", "RIFF" + WavBytes::U32(4) + "AVI ", "not a RIFF/WAVE file"},
        {"nofmt", riff(WavBytes::ChunkBytes("data", std::string(4, '\0'))), "'data' chunk comes before the 'fmt ' chunk"},
        {"onlyfmt", WavBytes().Fmt(1, 1, 8000, 16).Bytes(), "no 'data' chunk"},
        {"nothing", riff(""), "no 'fmt ' chunk"},
        {"adpcm", WavBytes().Fmt(2, 1, 8000, 4).Data(100).Bytes(), "unsupported sample format 2"},
        {"bits12", WavBytes().Fmt(1, 1, 8000, 12).Data(100).Bytes(), "unsupported bits per sample 12"},
        {"norate", WavBytes().Fmt(1, 1, 0, 16).Data(100).Bytes(), "zero sample rate"},
        {"nochannels", WavBytes().Fmt(1, 0, 8000, 16).Data(100).Bytes(), "zero channels"},
        {"shortfmt", riff(WavBytes::ChunkBytes("fmt ", std::string(8, '\0'))), "shorter than 16 bytes"},
        {"truncated", WavBytes().Fmt(1, 1, 8000, 16).Data(100).Bytes().substr(0, 60), "runs past the end of the file"},
        {"badalign", WavBytes().Fmt(1, 2, 8000, 16, /*blockAlign=*/3).Data(100).Bytes(), "block align 3"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        const auto path = dir.Path() / (c.name + ".wav");
        // Binary mode keeps the bytes exactly as built. The temporary stream closes at the end of
        // the statement, so the file is complete before it is read.
        std::ofstream(path, std::ios::binary) << c.bytes;
        try {
            AudioClip::FromWavFile(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << c.name << ": " << message;
        }
    }
}

TEST(AudioClip, MissingFileIsAnErrorNamingIt) {
    const std::filesystem::path path = "/nonexistent/folder/roar.wav";
    try {
        AudioClip::FromWavFile(path);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The whole message is compared here, so changing its wording breaks this test.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/folder/roar.wav: cannot open the file");
    }
}

TEST(WavWriter, RejectsALayoutThatDoesNotFitAndUnwritablePaths) {
    TempFolder dir;
    const std::vector<int16_t> three(3, 0);
    // Three samples cannot be split into stereo frames. A bad layout or a zero rate is the
    // caller's mistake and gives std::invalid_argument, while a path that cannot be written gives
    // std::runtime_error.
    EXPECT_THROW(WavWriter::Write(dir.Path() / "odd.wav", three, 8000, 2), std::invalid_argument);
    EXPECT_THROW(WavWriter::Write(dir.Path() / "none.wav", three, 0, 1), std::invalid_argument);
    EXPECT_THROW(WavWriter::Write(dir.Path() / "no" / "such" / "dir.wav", three, 8000, 1), std::runtime_error);
}

}  // namespace
}  // namespace engine
