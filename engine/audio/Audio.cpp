/*
 * Keeps the current audio device and the list of enabled sources, and moves both on once per
 * frame. Sources enter the list when enabled and leave it when disabled or destroyed; playing one
 * hooks the clock into the running engine. Tick and SetDevice walk that list, so it must not hold
 * a source that is gone.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHook.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The device pointer is never null, since SetDevice puts a NullAudioDevice in place of null. The
// source pointers do not own anything.
struct AudioState {
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    std::vector<AudioSource*> sources;
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

AudioDevice& Audio::Device() {
    return *State().device;
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Voice ids mean something only to the device that issued them. A kept id could name another
    // voice on the new device, as NullAudioDevice counts from 1 again.
    for (AudioSource* s : State().sources) {
        s->voice_ = AudioDevice::kNoVoice;
        s->paused_ = false;
    }
    State().device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

NullAudioDevice* Audio::Null() {
    return dynamic_cast<NullAudioDevice*>(State().device.get());
}

void Audio::Tick(float seconds) {
    // Refresh runs before Advance, so a voice that ends in this step is noticed by its source at
    // the next Tick.
    for (AudioSource* s : State().sources) {
        s->Refresh();
    }
    State().device->Advance(seconds);
}

void Audio::Track(AudioSource& source) {
    auto& list = State().sources;
    if (std::find(list.begin(), list.end(), &source) == list.end()) {
        list.push_back(&source);
    }
}

void Audio::Untrack(AudioSource& source) {
    auto& list = State().sources;
    list.erase(std::remove(list.begin(), list.end(), &source), list.end());
}

namespace {

// The playback clock advances once per frame of the engine it is attached to.
struct AudioClockHook {
    // Unscaled time keeps sounds running while game time is slowed or stopped.
    FrameHook hook{FramePhase::Render, [] { Audio::Tick(Time::UnscaledDeltaTime()); }};
};

}  // namespace

void Audio::AttachToEngine() {
    if (Engine::TryCurrent()) {
        Engine::Current().Module<AudioClockHook>();
    }
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("output", &AudioSource::output)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
