#pragma once
// RecordingAudioBackend: the back end of tests and headless runs. Plays
// nothing; records every request and keeps the sounds "playing" for their
// clip's length on game time, so overlap and stopping can be checked.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Stop, StopAll, ListenerVolume };
    Kind kind;
    double time;           // game time of the request
    int sourceId = 0;      // Play and Stop
    std::string clip;      // Play
    float volume = 1.0f;   // Play: requested volume; ListenerVolume: the new volume
    float listenerVolume = 1.0f;  // listener volume when the request was made
    float EffectiveVolume() const { return kind == Kind::Play ? volume * listenerVolume : volume; }
};

struct AudioVoice {
    int sourceId;
    std::string clip;
    double startTime;
    double endTime;
    float volume;
};

class RecordingAudioBackend : public AudioBackend {
public:
    std::string Name() const override { return "recording"; }
    bool Play(int sourceId, const AudioClip& clip, float volume) override;
    void Stop(int sourceId) override;
    void StopAll() override;
    void SetListenerVolume(float volume) override;
    int PlayingCount(int sourceId) const override;
    void Update(double deltaSeconds) override;
    // A recording stands for a sound device (the headless runs play as a
    // phone would) unless it is told it stands for none.
    bool Audible() const override { return audible_; }
    void SetAudible(bool audible) { audible_ = audible; }

    int PlayingCount() const { return static_cast<int>(voices_.size()); }
    float ListenerVolume() const { return listenerVolume_; }
    double Time() const { return time_; }
    const std::vector<AudioVoice>& Voices() const { return voices_; }

    // The recorded requests, oldest first; at most HistoryLimit() are kept
    // (a long headless run would otherwise grow without bound).
    const std::deque<AudioEvent>& Events() const { return events_; }
    // Names of the clips played, in order.
    std::vector<std::string> PlayedClips() const;
    void ClearEvents() { events_.clear(); }
    size_t HistoryLimit() const { return historyLimit_; }
    void SetHistoryLimit(size_t limit);

private:
    void Record(AudioEvent event);

    double time_ = 0.0;
    bool audible_ = true;
    float listenerVolume_ = 1.0f;
    std::vector<AudioVoice> voices_;
    std::deque<AudioEvent> events_;
    size_t historyLimit_ = 10000;
};

}  // namespace engine
