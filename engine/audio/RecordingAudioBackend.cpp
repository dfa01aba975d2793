/*
 * Simulates playback on a virtual clock that only Update advances. Play adds a voice with a
 * computed end time, Update and the stop calls remove voices, and requests are logged as events in
 * a bounded history. Voices and events are separate, so trimming or clearing the history does not
 * change what counts as playing.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine {

bool RecordingAudioBackend::Play(int sourceId, const AudioClip& clip, float volume) {
    // The end time is fixed here: a 0.5 s clip started at 2.0 ends at 2.5.
    voices_.push_back({sourceId, clip.Name(), time_, time_ + clip.Length(), volume});
    Record({AudioEvent::Kind::Play, time_, sourceId, clip.Name(), volume, listenerVolume_});
    return true;
}

void RecordingAudioBackend::Stop(int sourceId) {
    std::erase_if(voices_, [&](const AudioVoice& v) { return v.sourceId == sourceId; });
    Record({AudioEvent::Kind::Stop, time_, sourceId, {}, 1.0f, listenerVolume_});
}

void RecordingAudioBackend::StopAll() {
    voices_.clear();
    Record({AudioEvent::Kind::StopAll, time_, 0, {}, 1.0f, listenerVolume_});
}

void RecordingAudioBackend::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    Record({AudioEvent::Kind::ListenerVolume, time_, 0, {}, volume, volume});
}

int RecordingAudioBackend::PlayingCount(int sourceId) const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const AudioVoice& v) { return v.sourceId == sourceId; }));
}

void RecordingAudioBackend::Update(double deltaSeconds) {
    time_ += deltaSeconds;
    // A voice whose end equals the new time is over; until the next Update even a zero-length clip
    // counts as playing.
    std::erase_if(voices_, [&](const AudioVoice& v) { return v.endTime <= time_; });
}

std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    std::vector<std::string> names;
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::Play) names.push_back(e.clip);
    return names;
}

void RecordingAudioBackend::SetHistoryLimit(size_t limit) {
    historyLimit_ = limit;
    while (events_.size() > historyLimit_) events_.pop_front();
}

void RecordingAudioBackend::Record(AudioEvent event) {
    // With a limit of 0 the deque is empty, and pop_front on it would be undefined.
    if (historyLimit_ == 0) return;
    if (events_.size() >= historyLimit_) events_.pop_front();
    events_.push_back(std::move(event));
}

}  // namespace engine
