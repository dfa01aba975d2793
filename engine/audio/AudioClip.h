#pragma once
// AudioClip: a named sound read from a WAV file. Only the header is kept here
// (format and length); back ends load the samples themselves from `Path()`.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path path, int sampleRate, int channels,
              int bitsPerSample, int64_t frameCount);

    // Reads the RIFF/WAVE header of `path`; the clip is named after the file's
    // stem ("money_1.wav" -> "money_1"). Throws std::runtime_error naming the
    // file and the fault when it cannot be read or is not PCM/float WAV.
    static std::shared_ptr<const AudioClip> FromWavFile(const std::filesystem::path& path);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Path() const { return path_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int BitsPerSample() const { return bitsPerSample_; }
    int64_t FrameCount() const { return frameCount_; }
    // Length in seconds.
    double Length() const { return static_cast<double>(frameCount_) / sampleRate_; }

private:
    std::string name_;
    std::filesystem::path path_;
    int sampleRate_;
    int channels_;
    int bitsPerSample_;
    int64_t frameCount_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
