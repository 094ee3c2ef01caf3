// Plays the signal tones through the sound server, or reads back a recording
// of them:
//   tone_probe play            500 Hz then 3000 Hz, 50 ms each; 3 without a server
//   tone_probe check FILE.wav  the recording holds exactly those two tones
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "system_tone.h"

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 100;  // 10 ms

int Play() {
    const auto start = std::chrono::steady_clock::now();
    vellantorium::SystemTone tone;
    if (!tone.HasSound()) {
        tone.Tone(500, 50);  // silent, and returns
        std::puts("no sound server");
        return 3;
    }
    const auto opened = std::chrono::steady_clock::now();
    tone.Tone(500, 50);
    tone.Tone(3000, 50);
    const auto played = std::chrono::steady_clock::now();
    const auto ms = [](auto from, auto to) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
    };
    std::printf("stream ready after %lld ms, two 50 ms tones played in %lld ms\n", ms(start, opened),
                ms(opened, played));
    return 0;
}

// 16-bit mono samples of a WAV file, from its data chunk to the end.
std::vector<std::int16_t> ReadSamples(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("data");
    std::vector<std::int16_t> samples;
    if (data == std::string::npos) return samples;
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                    (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return samples;
}

// One tone: the pitches of its windows; the middle one is the tone's, as
// windows at its edges are partly silent.
struct Run {
    std::vector<int> hz;
    int Pitch() const {
        std::vector<int> sorted = hz;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    int Windows() const { return static_cast<int>(hz.size()); }
};

int Check(const char* path) {
    const std::vector<std::int16_t> samples = ReadSamples(path);
    // Loud 10 ms windows, each with its pitch from its zero crossings; runs
    // of one pitch are one tone (back-to-back tones leave no silence between).
    std::vector<Run> runs;
    for (std::size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
        double energy = 0;
        int crossings = 0;
        for (int i = 0; i < kWindow; ++i) {
            const double s = samples[start + i];
            energy += s * s;
            if (i > 0 && (samples[start + i - 1] < 0) != (s < 0)) ++crossings;
        }
        if (std::sqrt(energy / kWindow) < 1000) continue;
        const int hz = crossings * 100 / 2;
        if (!runs.empty() && std::abs(runs.back().hz.back() - hz) < hz / 5) {
            runs.back().hz.push_back(hz);
        } else {
            runs.push_back({{hz}});
        }
    }
    // A window that straddles a tone's edge has a pitch of its own: drop runs of one window.
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const Run& r) { return r.Windows() < 2; }), runs.end());
    for (const Run& r : runs) std::printf("%d Hz for about %d ms\n", r.Pitch(), r.Windows() * 10);
    const bool ok = runs.size() == 2 && std::abs(runs[0].Pitch() - 500) <= 50 &&
                    std::abs(runs[1].Pitch() - 3000) <= 150 && runs[0].Windows() >= 3 && runs[0].Windows() <= 6 &&
                    runs[1].Windows() >= 3 && runs[1].Windows() <= 6;
    std::puts(ok ? "the two tones were heard" : "FAIL: not the two tones");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "play") == 0) return Play();
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
    std::fputs("usage: tone_probe play | check FILE.wav\n", stderr);
    return 2;
}
