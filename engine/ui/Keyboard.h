#pragma once
// Keyboard: which keys went down in the current frame. The front end reports
// each key press as it arrives and clears the list once the frame has run, so
// a component's Update sees a press in exactly one frame. Headless runs press
// keys the same way.
#include <set>

namespace engine {

enum class Key { Space };

class Keyboard {
public:
    static void Press(Key key) { down_.insert(key); }
    static bool WasPressedThisFrame(Key key) { return down_.count(key) != 0; }
    static void EndFrame() { down_.clear(); }

private:
    static inline std::set<Key> down_;
};

}  // namespace engine
