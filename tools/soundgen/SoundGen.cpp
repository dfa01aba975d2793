// soundgen: synthesises the demo park's sound clips into a folder.
//
//   build/engine/audio/soundgen content/sounds
//
// Every clip the game plays by name gets one short, recognisable sound: coin
// clinks, pops, chimes, footsteps, jumps and dinosaur calls. The output is
// deterministic (own noise generator, no clocks), so running it again gives
// the same bytes as the committed files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace {

// Samples per second of every clip. Times in seconds become sample indices through it, and
// frequencies must stay below half of it, 11025 Hz, to sound at their own pitch.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A buffer of samples in -1..1 that voices are mixed into.
class Track {
public:
    // The length is cut to whole samples: 0.35 s gives 7717, not 7717.5.
    explicit Track(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.0) {}

    size_t Size() const { return samples_.size(); }
    double& At(size_t i) { return samples_[i]; }

    // Adds fn(t) for t in [start, start + length) seconds, t measured from start.
    void Add(double start, double length, const std::function<double(double)>& fn) {
        const auto first = static_cast<size_t>(start * kRate);
        const auto count = static_cast<size_t>(length * kRate);
        // A voice running past the end of the track is cut off there, and one that starts beyond
        // it adds nothing. fn is called once per sample in rising time order, which callers that
        // keep a filter state or a phase in their lambda rely on.
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i)
            samples_[first + i] += fn(static_cast<double>(i) / kRate);
    }

    // Scales to the given peak and converts, with 5 ms fades at both ends against clicks.
    std::vector<int16_t> Render(double peak = 0.85) const {
        // The tiny floor keeps a silent track from dividing by zero below; it stays silent.
        double max = 1e-9;
        for (double s : samples_) max = std::max(max, std::abs(s));
        const auto fade = static_cast<size_t>(0.005 * kRate);
        std::vector<int16_t> out(samples_.size());
        for (size_t i = 0; i < samples_.size(); ++i) {
            double gain = peak / max;
            // The fade is 110 samples long. The gain is 0 on the first sample, and the fade-out
            // reaches 0 on the last one, where size - i - 1 is 0.
            if (i < fade) gain *= static_cast<double>(i) / fade;
            if (samples_.size() - i <= fade) gain *= static_cast<double>(samples_.size() - i - 1) / fade;
            // The loudest sample lands at peak, so 0.85 gives about 27852 unless a fade lowers it.
            // The clamp keeps a peak above 1 from overflowing 16 bits.
            out[i] = static_cast<int16_t>(std::lround(std::clamp(samples_[i] * gain, -1.0, 1.0) * 32767.0));
        }
        return out;
    }

private:
    std::vector<double> samples_;
};

// xorshift32 white noise: the same sequence on every platform.
class Noise {
public:
    // Zero would stay zero through every shift and xor, giving a constant -1 instead of noise, so
    // it is replaced by 1.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state is never 0, so the result lies strictly between -1 and 1; a state of
        // 2147483648 gives 0.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

double Decay(double t, double rate) { return std::exp(-t * rate); }
// Rises over `attack` seconds, then decays.
double Pluck(double t, double attack, double rate) {
    // A rate of 0 leaves just the ramp followed by a steady 1, which Bell and Jump use to soften
    // the start of a sound that decays by itself.
    return t < attack ? t / attack : Decay(t - attack, rate);
}
// Phase counts cycles, not radians: 0 gives 0, 0.25 gives 0.5, and at 0.5 the wave drops to -1.
double Saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }
double Square(double phase) { return phase - std::floor(phase) < 0.5 ? 1.0 : -1.0; }

// A sine whose frequency glides exponentially from f0 to f1 over `length`.
std::function<double(double)> Glide(double f0, double f1, double length, double rate) {
    return [=](double t) {
        const double k = std::log(f1 / f0) / length;
        // The phase is the integral of the gliding frequency f0 * exp(k * t), in cycles;
        // multiplying that frequency by t would overshoot the glide. With f0 equal to f1, k is 0
        // and the formula would be 0 / 0, hence the plain f0 * t. Both frequencies must be
        // positive for the logarithm.
        const double phase = std::abs(k) < 1e-9 ? f0 * t : f0 * (std::exp(k * t) - 1.0) / k;
        return std::sin(kTwoPi * phase) * Decay(t, rate);
    };
}

// A struck metal partial set: coins and bells.
std::function<double(double)> Bell(double f, double rate, std::vector<double> ratios) {
    return [=](double t) {
        double s = 0.0;
        double amp = 1.0;
        for (double r : ratios) {
            // Higher partials die away faster, so the ring grows purer as it fades: at rate 14,
            // ratio 1 decays at 14 and ratio 3.07 at about 22.7.
            s += amp * std::sin(kTwoPi * f * r * t) * Decay(t, rate * (0.7 + 0.3 * r));
            amp *= 0.6;
        }
        return s * Pluck(t, 0.002, 0.0);
    };
}

// Low-passed noise burst (a one-pole filter): steps and whooshes.
void NoiseBurst(Track& track, double start, double length, double cutoff, double rate, uint32_t seed) {
    Noise noise(seed);
    // The filter's share of each new noise sample: a cutoff of 700 Hz gives about 0.18, and a
    // higher cutoff moves it towards 1, letting more hiss through.
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    double y = 0.0;
    // The lambda changes noise and y by reference. That works because Add finishes calling it
    // before this function returns.
    track.Add(start, length, [&](double t) {
        y += a * (noise.Next() - y);
        return y * Pluck(t, 0.004, rate);
    });
}

std::vector<int16_t> Coin(double pitch) {
    Track track(0.35);
    track.Add(0.0, 0.35, Bell(pitch, 14.0, {1.0, 1.51, 2.33, 3.07}));
    // A second, higher strike 60 ms after the first makes the clink double; 0.06 + 0.29 fills the
    // track exactly.
    track.Add(0.06, 0.29, Bell(pitch * 1.26, 16.0, {1.0, 1.51, 2.33}));
    return track.Render();
}

std::vector<int16_t> Step(double cutoff, uint32_t seed) {
    Track track(0.12);
    NoiseBurst(track, 0.0, 0.12, cutoff, 45.0, seed);
    track.Add(0.0, 0.12, Glide(90.0, 55.0, 0.12, 40.0));
    return track.Render(0.6);
}

std::vector<int16_t> Jump(double f0, double f1) {
    Track track(0.3);
    // Glide keeps no state between calls, so building it anew for each sample gives the same curve
    // as building it once.
    track.Add(0.0, 0.3, [=](double t) { return Glide(f0, f1, 0.3, 6.0)(t) * Pluck(t, 0.01, 0.0); });
    NoiseBurst(track, 0.0, 0.05, 2000.0, 60.0, 7);
    return track.Render();
}

// Notes as a quick arpeggio of soft square-ish plucks.
std::vector<int16_t> Arpeggio(const std::vector<double>& notes, double gap, double ring, double tail) {
    // Each note lasts tail + gap, so earlier notes ring on under later ones and the last ends with
    // the track. Three notes at gap 0.07 and tail 0.3 make 0.51 s, the last starting at 0.14 and
    // lasting 0.37.
    Track track(gap * static_cast<double>(notes.size()) + tail);
    for (size_t i = 0; i < notes.size(); ++i) {
        const double f = notes[i];
        track.Add(gap * static_cast<double>(i), tail + gap, [=](double t) {
            const double tone = std::sin(kTwoPi * f * t) + 0.3 * Square(f * t) + 0.2 * std::sin(kTwoPi * 2 * f * t);
            return tone * Pluck(t, 0.004, ring);
        });
    }
    return track.Render();
}

// A dinosaur call: a buzzing saw tone with vibrato and a noise layer.
std::vector<int16_t> Call(double seconds, double f0, double f1, double vibrato, double rasp, double cutoff,
                          uint32_t seed) {
    Track track(seconds);
    double phase = 0.0;
    track.Add(0.0, seconds, [&](double t) {
        const double u = t / seconds;
        // The pitch starts at f0, reaches f1 halfway and returns, with the vibrato swinging it by
        // that many hertz 7 times a second.
        const double f = f0 + (f1 - f0) * std::sin(std::numbers::pi * u) + vibrato * std::sin(kTwoPi * 7.0 * t);
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // changes. It needs Add's calls in order, one per sample.
        phase += f / kRate;
        const double env = std::min(1.0, t / 0.08) * std::min(1.0, (seconds - t) / 0.25);
        // The sine at half the phase sounds an octave below the saw and gives the call its body.
        return (Saw(phase) + 0.5 * std::sin(kTwoPi * phase * 0.5)) * env;
    });
    Noise noise(seed);
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    double y = 0.0;
    for (size_t i = 0; i < track.Size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        y += a * (noise.Next() - y);
        const double env = std::min(1.0, t / 0.05) * std::min(1.0, (seconds - t) / 0.3);
        // This pass must follow the tone, since it scales what is already in the track. The 23 Hz
        // term makes the noise flutter between 0.2 and 1 of its level. Render normalises
        // afterwards, so rasp sets the balance against the tone, not the loudness.
        track.At(i) = 0.6 * track.At(i) + rasp * y * env * (0.6 + 0.4 * std::sin(kTwoPi * 23.0 * t));
    }
    return track.Render(0.9);
}

// Samples are made when make is called, so the list itself is cheap to build. The name becomes the
// file name, without ".wav".
struct Clip {
    std::string name;
    std::function<std::vector<int16_t>()> make;
};

std::vector<Clip> Clips() {
    return {
        {"attack",
         [] {
             Track track(0.25);
             NoiseBurst(track, 0.0, 0.25, 3000.0, 18.0, 11);
             track.Add(0.02, 0.23, Glide(160.0, 60.0, 0.23, 14.0));
             return track.Render();
         }},
        {"money_1", [] { return Coin(2400.0); }},
        {"money_2", [] { return Coin(2700.0); }},
        {"money_3", [] { return Coin(3000.0); }},
        {"tile_purchase", [] { return Arpeggio({523.25, 659.25, 783.99}, 0.07, 9.0, 0.3); }},
        {"buy_enclosure", [] { return Arpeggio({392.0, 523.25, 659.25, 783.99, 1046.5}, 0.09, 5.0, 0.5); }},
        {"enclosure_upgrade",
         [] {
             Track track(0.75);
             track.Add(0.0, 0.35, [](double t) { return Glide(300.0, 1200.0, 0.35, 2.0)(t) * 0.5; });
             track.Add(0.3, 0.45, Bell(1318.5, 6.0, {1.0, 2.0, 3.0}));
             track.Add(0.38, 0.37, Bell(1568.0, 7.0, {1.0, 2.0}));
             return track.Render();
         }},
        {"dino_jump_1", [] { return Jump(180.0, 520.0); }},
        {"dino_jump_2", [] { return Jump(240.0, 680.0); }},
        {"tame",
         [] {
             Track track(0.95);
             const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
             // The chimes start 0.1 s apart and all ring to the end of the track: the fourth
             // starts at 0.3 and lasts 0.65 s.
             for (int i = 0; i < 4; ++i) track.Add(0.1 * i, 0.95 - 0.1 * i, Bell(notes[i], 4.5, {1.0, 2.76, 5.4}));
             Noise noise(5);
             track.Add(0.0, 0.95, [&](double t) { return 0.05 * noise.Next() * Decay(t, 3.0); });
             return track.Render();
         }},
        {"button",
         [] {
             Track track(0.07);
             track.Add(0.0, 0.07, Glide(1400.0, 700.0, 0.07, 60.0));
             return track.Render(0.7);
         }},
        {"player_upgrade",
         [] {
             Track track(0.6);
             track.Add(0.0, 0.6, [](double t) {
                 // The pitch climbs by a quarter of an octave every 0.075 s: eight steps in 0.6 s,
                 // from 220 Hz to about 740 Hz.
                 const double f = 220.0 * std::pow(2.0, std::floor(t / 0.075) / 4.0);
                 return (0.6 * Square(f * t) + std::sin(kTwoPi * f * t)) * Decay(t, 2.5);
             });
             return track.Render(0.75);
         }},
        {"player_step_1", [] { return Step(700.0, 21); }},
        {"player_step_2", [] { return Step(900.0, 22); }},
        {"player_step_3", [] { return Step(550.0, 23); }},
        {"spawn_brachiosaurus", [] { return Call(1.2, 95.0, 140.0, 3.0, 0.15, 400.0, 31); }},
        {"spawn_stegosaurus_and_triceratops", [] { return Call(0.7, 70.0, 95.0, 6.0, 0.5, 700.0, 32); }},
        {"spawn_trex", [] { return Call(1.3, 55.0, 85.0, 9.0, 1.1, 1500.0, 33); }},
        {"spawn_velociraptor", [] { return Call(0.6, 700.0, 1300.0, 60.0, 0.4, 4000.0, 34); }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // A folder that already exists is no error. An exception ends the run with exit code 1 and
    // leaves the clips written before it in place; wrong usage returns 2.
    try {
        std::filesystem::create_directories(out);
        for (const auto& clip : Clips()) {
            const auto samples = clip.make();
            engine::WavWriter::Write(out / (clip.name + ".wav"), samples, kRate);
            std::printf("%s.wav  %.3f s\n", clip.name.c_str(), static_cast<double>(samples.size()) / kRate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
