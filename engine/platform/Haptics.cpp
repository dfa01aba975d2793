/*
 * Passes pulses to one process-wide back end, which a mutex guards while it is read or replaced.
 */
#include "engine/platform/Haptics.h"

#include <mutex>

namespace engine {
namespace {

struct HapticsState {
    std::mutex mutex;
    std::shared_ptr<HapticsBackend> backend;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

}  // namespace

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    // The local shared pointer keeps the back end alive during the pulse even if SetBackend
    // replaces it, and the mutex is already released.
    if (auto backend = Backend()) backend->Vibrate(milliseconds);
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.backend = std::move(backend);
}

std::shared_ptr<HapticsBackend> Haptics::Backend() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.backend;
}

}  // namespace engine
