// Writes the game's sound clips: short effects, looping music and ambience, all synthesised
// from tones and noise so the repository holds no recorded audio. Run by hand after changing
// a sound, then commit the files it wrote:
//   build/debug/bin/soundgen resources
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Signal = std::vector<double>;

// A fixed-seed generator, so every run writes the same bytes.
class Noise {
public:
    double Next() {
        // The multiplication wraps modulo 2^64, which unsigned arithmetic defines, so the sequence
        // is the same on every platform.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Dropping 11 bits leaves 53, as many as a double holds exactly; the result lies in [-1,
        // 1).
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x5eedULL;
};

// The buffer fixes the clip's length: AddTone and AddNoise mix into it and never grow it.
Signal Silence(double seconds) {
    return Signal(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// Twelve semitones double the pitch: 0 gives 440 Hz, 12 gives 880 Hz and -12 gives 220 Hz.
double Frequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

enum class Wave { Sine, Square, Triangle };

double Osc(Wave wave, double phase) {
    const double s = std::sin(phase);
    switch (wave) {
        case Wave::Square:
            // A square wave stays at its full height all the time, here 0.6, while the other two
            // only touch 1.0 at their peaks.
            return s >= 0 ? 0.6 : -0.6;
        case Wave::Triangle:
            // The arcsine of a sine is a triangle between -pi/2 and pi/2; the factor brings it to
            // -1..1.
            return 2.0 / std::numbers::pi * std::asin(s);
        case Wave::Sine:
        default:
            return s;
    }
}

// Adds a tone from `start` for `seconds`, its pitch gliding from f0 to f1, with a short attack
// and an exponential decay so notes end without clicks.
void AddTone(Signal& out, double start, double seconds, double f0, double f1, double level,
             Wave wave = Wave::Sine, double decay = 6.0) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    double phase = 0.0;
    // A tone that runs past the end of the buffer is cut there.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f0 + (f1 - f0) * (t / seconds);
        // The phase is summed step by step because the frequency changes during a glide; computing
        // it as frequency times time would bend the pitch beyond f1.
        phase += kTau * f / kRate;
        const double attack = std::min(1.0, t / 0.005);
        // The exponential decay never reaches zero, so the last 10 ms are also faded linearly;
        // without this a long note with a small decay would stop with a click.
        const double release = std::min(1.0, (seconds - t) / 0.01);
        out[first + i] += level * attack * release * std::exp(-decay * t) * Osc(wave, phase);
    }
}

// Low-passed noise with an envelope given per unit of time (0..1).
void AddNoise(Signal& out, double start, double seconds, double level, double smoothing,
              const std::function<double(double)>& envelope) {
    // One generator serves all calls, so a clip's noise depends on the noise drawn before it.
    // Adding, removing or reordering noisy clips changes the bytes of the later ones.
    static Noise noise;
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    double lp = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        // A one-pole low-pass: each sample moves by the given share towards the new noise value.
        // 1.0 would leave the noise as it is, and smaller values sound duller.
        lp += (noise.Next() - lp) * smoothing;
        out[first + i] += level * envelope(static_cast<double>(i) / count) * lp;
    }
}

// Blends the tail into the head so the clip loops without a seam.
void MakeLoopable(Signal& s, double seconds) {
    // At most half the clip is blended, so head and tail never overlap.
    const auto n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    Signal head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const double w = static_cast<double>(i) / n;
        // The first sample comes wholly from the tail's start, which directly follows the last
        // sample kept after the resize, so the jump from end to beginning is continuous.
        s[i] = head[i] * w + s[s.size() - n + i] * (1.0 - w);
    }
    s.resize(s.size() - n);
}

engine::PcmSound ToPcm(const Signal& s) {
    // The tiny floor keeps the division below valid for a silent clip.
    double peak = 1e-9;
    for (double v : s) {
        peak = std::max(peak, std::abs(v));
    }
    // Loud mixes are scaled down to a peak of 0.9 so they fit 16 bits, while quiet ones are not
    // raised: a peak of 1.2 is multiplied by 0.75, a peak of 0.5 stays.
    const double scale = std::min(1.0, 0.9 / peak) * 32767.0;
    engine::PcmSound pcm;
    pcm.frequency = kRate;
    pcm.channels = 1;
    pcm.samples.reserve(s.size());
    for (double v : s) {
        pcm.samples.push_back(static_cast<std::int16_t>(std::lround(v * scale)));
    }
    return pcm;
}

// A loop of eight beats: a melody note per beat and a bass note per four beats.
Signal Music(double bpm, const std::vector<int>& melody, const std::vector<int>& bass, Wave lead) {
    // Seconds per beat: 150 bpm gives 0.4 s, so eight melody notes make a clip of 3.2 s.
    const double beat = 60.0 / bpm;
    Signal s = Silence(beat * static_cast<double>(melody.size()));
    for (std::size_t i = 0; i < melody.size(); ++i) {
        // 99 marks a rest: the melody is silent for that beat, but the low thump below still
        // plays.
        if (melody[i] != 99) {
            const double f = Frequency(melody[i]);
            AddTone(s, beat * i, beat * 0.95, f, f, 0.35, lead, 3.0);
        }
        const double kick = 0.25;
        AddTone(s, beat * i, 0.12, 120, 50, kick, Wave::Sine, 20.0);
    }
    // The bass notes share the clip evenly: eight beats over two notes give four beats each.
    const double barBeats = static_cast<double>(melody.size()) / bass.size();
    for (std::size_t i = 0; i < bass.size(); ++i) {
        // Bass notes are written in the melody's range and played two octaves lower: 0 becomes 110
        // Hz.
        const double f = Frequency(bass[i] - 24);
        AddTone(s, beat * barBeats * i, beat * barBeats * 0.98, f, f, 0.3, Wave::Triangle, 0.8);
    }
    return s;
}

struct Clip {
    std::string folder;
    std::string name;
    std::function<Signal()> make;
};

// Each clip carries a function that builds it, so nothing is synthesised until main calls make.
std::vector<Clip> Clips() {
    auto flat = [](double) { return 1.0; };
    return {
        {"SE", "ifx_btn_tap",
         [] {
             Signal s = Silence(0.08);
             AddTone(s, 0, 0.08, 1320, 1320, 0.8, Wave::Sine, 40.0);
             return s;
         }},
        {"SE", "ifx_btn_cancel",
         [] {
             Signal s = Silence(0.14);
             AddTone(s, 0, 0.14, 660, 400, 0.8, Wave::Triangle, 15.0);
             return s;
         }},
        {"SE", "ifx_game_start",
         [] {
             Signal s = Silence(0.6);
             const int notes[] = {3, 7, 10, 15};
             for (int i = 0; i < 4; ++i) {
                 const double f = Frequency(notes[i]);
                 // The first three notes overlap the next by 0.02 s; the last rings until the clip
                 // ends at 0.6 s.
                 AddTone(s, 0.1 * i, i == 3 ? 0.3 : 0.12, f, f, 0.6, Wave::Square, 6.0);
             }
             return s;
         }},
        {"SE", "sfx_cheer",
         [] {
             Signal s = Silence(0.7);
             AddNoise(s, 0, 0.7, 1.0, 0.25,
                      [](double u) { return std::sin(std::numbers::pi * u); });
             for (int i = 0; i < 5; ++i) {
                 AddTone(s, 0.05 + 0.1 * i, 0.2, 700 + 90 * i, 900 + 60 * i, 0.15, Wave::Sine, 8.0);
             }
             return s;
         }},
        {"SE", "sfx_grab",
         [] {
             Signal s = Silence(0.16);
             AddTone(s, 0, 0.16, 220, 140, 0.7, Wave::Sine, 18.0);
             AddNoise(s, 0, 0.06, 0.5, 0.5, [](double u) { return 1.0 - u; });
             return s;
         }},
        {"SE", "sfx_item_doku",
         [] {
             Signal s = Silence(0.4);
             AddTone(s, 0, 0.2, 420, 300, 0.6, Wave::Square, 4.0);
             AddTone(s, 0.2, 0.2, 320, 200, 0.6, Wave::Square, 4.0);
             return s;
         }},
        {"SE", "sfx_item_get",
         [] {
             Signal s = Silence(0.26);
             const int notes[] = {7, 11, 14, 19};
             for (int i = 0; i < 4; ++i) {
                 const double f = Frequency(notes[i]);
                 AddTone(s, 0.05 * i, 0.1, f, f, 0.6, Wave::Triangle, 10.0);
             }
             return s;
         }},
        {"SE", "sfx_item_kaifuku",
         [] {
             Signal s = Silence(0.45);
             AddTone(s, 0, 0.45, 500, 1500, 0.5, Wave::Sine, 3.0);
             // The second, higher sweep enters 0.1 s late and ends together with the first.
             AddTone(s, 0.1, 0.35, 1000, 2400, 0.2, Wave::Sine, 5.0);
             return s;
         }},
        {"SE", "sfx_tackle1",
         [] {
             Signal s = Silence(0.28);
             AddTone(s, 0, 0.28, 110, 45, 1.0, Wave::Sine, 12.0);
             AddNoise(s, 0, 0.1, 0.6, 0.3, [](double u) { return 1.0 - u; });
             return s;
         }},
        {"SE", "sfx_tackle2",
         [] {
             Signal s = Silence(0.18);
             AddTone(s, 0, 0.18, 160, 80, 0.9, Wave::Sine, 16.0);
             AddNoise(s, 0, 0.07, 0.5, 0.45, [](double u) { return 1.0 - u; });
             return s;
         }},
        {"SE", "sfx_tap",
         [] {
             Signal s = Silence(0.3);
             AddTone(s, 0, 0.3, 900, 600, 0.7, Wave::Sine, 14.0);
             return s;
         }},
        {"SE", "sfx_throw",
         [] {
             Signal s = Silence(0.35);
             AddNoise(s, 0, 0.35, 1.0, 0.08,
                      [](double u) { return std::sin(std::numbers::pi * u); });
             return s;
         }},
        {"BGM", "bgm_title",
         [] {
             return Music(150, {3, 7, 10, 7, 5, 8, 12, 8}, {3, 5}, Wave::Triangle);
         }},
        {"BGM", "bgm_battle",
         [] {
             return Music(176, {0, 3, 5, 7, 10, 7, 5, 3}, {0, -2}, Wave::Square);
         }},
        {"BGM", "bgm_old_title",
         [] {
             return Music(132, {5, 9, 12, 9, 7, 10, 14, 10}, {5, 7}, Wave::Sine);
         }},
        {"BGM", "bgm_old_battle",
         [] {
             return Music(168, {2, 5, 9, 5, 0, 4, 7, 99}, {2, 0}, Wave::Square);
         }},
        {"Env", "env_crowd",
         [flat] {
             Signal s = Silence(2.5);
             AddNoise(s, 0, 2.5, 0.6, 0.15, flat);
             // Folding 0.5 s of tail into the head shortens the clip from 2.5 s to 2.0 s. The flat
             // envelope keeps the level from dipping at each repeat.
             MakeLoopable(s, 0.5);
             return s;
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : "resources";
    for (const Clip& clip : Clips()) {
        const auto folder = root / "Sounds" / clip.folder;
        std::filesystem::create_directories(folder);
        const auto bytes = engine::EncodeWav(ToPcm(clip.make()));
        const auto file = folder / (clip.name + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open also leaves the stream in a failed state, so one check covers both. The
        // run stops here, and clips already written stay on disk.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("Sounds/%s/%s (%zu bytes)\n", clip.folder.c_str(), clip.name.c_str(),
                    bytes.size());
    }
    return 0;
}
