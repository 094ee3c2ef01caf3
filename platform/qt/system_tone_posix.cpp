#include <dlfcn.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "system_tone.h"

namespace vellantorium {

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr int kBytesPerSample = 2;
// A short target buffer: the drain then returns as soon as the tone has played.
constexpr std::uint32_t kTargetMs = 20;
constexpr double kAmplitude = 0.3 * 32767;
// Soft edges so a tone starts and stops without a click.
constexpr int kFadeMs = 2;
// The range the system beep accepts.
constexpr int kLowestHz = 37;
constexpr int kHighestHz = 32767;
constexpr int kLongestMs = 10000;

// The sound library, loaded on the stream's own thread: with its codecs it is
// a dozen libraries, which the window would otherwise wait for at start.
// Never unloaded; its threads and handlers may outlive any one stream.
struct PulseSimple {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_drain) drain = nullptr;
    decltype(&pa_simple_free) free = nullptr;

    // False when the library or one of its functions is missing: no sound.
    bool Load() {
        void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        open = reinterpret_cast<decltype(open)>(dlsym(library, "pa_simple_new"));
        write = reinterpret_cast<decltype(write)>(dlsym(library, "pa_simple_write"));
        drain = reinterpret_cast<decltype(drain)>(dlsym(library, "pa_simple_drain"));
        free = reinterpret_cast<decltype(free)>(dlsym(library, "pa_simple_free"));
        return open != nullptr && write != nullptr && drain != nullptr && free != nullptr;
    }
};

bool Play(const PulseSimple& pulse, pa_simple* handle, const std::vector<std::int16_t>& samples) {
    int error = 0;
    return pulse.write(handle, samples.data(), samples.size() * sizeof(std::int16_t), &error) >= 0 &&
           pulse.drain(handle, &error) >= 0;
}

}  // namespace

struct SystemTone::Stream {
    PulseSimple pulse;
    pa_simple* handle = nullptr;
};

SystemTone::SystemTone(Opening opening) {
    if (opening == Opening::AtOnce) StartOpening();
}

SystemTone::~SystemTone() {
    if (opener_.joinable()) opener_.join();
    if (stream_) stream_->pulse.free(stream_->handle);
}

void SystemTone::Open() {
    pa_sample_spec sample{};
    sample.format = PA_SAMPLE_S16LE;
    sample.rate = kRate;
    sample.channels = 1;
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = kRate * kBytesPerSample * kTargetMs / 1000;
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    PulseSimple pulse;
    pa_simple* handle = nullptr;
    if (pulse.Load()) {
        int error = 0;
        handle = pulse.open(nullptr, "Vellantorium", PA_STREAM_PLAYBACK, nullptr, "Tones", &sample, nullptr,
                            &attributes, &error);
    }
    // A little silence starts the stream, which is the slow part.
    if (handle != nullptr && !Play(pulse, handle, std::vector<std::int16_t>(kRate * kTargetMs / 1000))) {
        pulse.free(handle);
        handle = nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        if (handle != nullptr) {
            stream_ = std::make_unique<Stream>();
            stream_->pulse = pulse;
            stream_->handle = handle;
        }
        isOpen_ = true;
    }
    opened_.notify_all();
}

void SystemTone::StartOpening() {
    std::lock_guard lock(mutex_);
    StartOpeningLocked();
}

void SystemTone::StartOpeningLocked() const {
    if (isOpen_ || opener_.joinable()) return;
    // Open writes only the members the mutex guards.
    opener_ = std::thread(&SystemTone::Open, const_cast<SystemTone*>(this));
}

void SystemTone::WaitUntilOpen(std::unique_lock<std::mutex>& lock) const {
    StartOpeningLocked();
    opened_.wait(lock, [this] { return isOpen_; });
}

bool SystemTone::HasSound() const {
    std::unique_lock lock(mutex_);
    WaitUntilOpen(lock);
    return stream_ != nullptr;
}

void SystemTone::Tone(int frequencyHz, int durationMs) {
    if (frequencyHz < kLowestHz || frequencyHz > kHighestHz || durationMs <= 0 || durationMs > kLongestMs) return;
    std::unique_lock lock(mutex_);
    WaitUntilOpen(lock);
    if (!stream_) return;
    const int count = static_cast<int>(kRate) * durationMs / 1000;
    const int fade = static_cast<int>(kRate) * kFadeMs / 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    const double step = 2.0 * std::numbers::pi * frequencyHz / kRate;
    for (int i = 0; i < count; ++i) {
        const int edge = std::min(i, count - 1 - i);
        const double gain = edge < fade ? static_cast<double>(edge) / fade : 1.0;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(kAmplitude * gain * std::sin(step * i)));
    }
    if (!Play(stream_->pulse, stream_->handle, samples)) {
        // The server went away: silent from now on.
        stream_->pulse.free(stream_->handle);
        stream_.reset();
    }
}

}  // namespace vellantorium
