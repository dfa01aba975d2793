#pragma once
// AudioListener: the global volume every sound is heard at (0 mutes the game).

namespace engine {

class AudioListener {
public:
    // Clamped to 0..1; applies to sounds already playing as well as later ones.
    static void SetVolume(float volume);
    static float Volume();
};

}  // namespace engine
