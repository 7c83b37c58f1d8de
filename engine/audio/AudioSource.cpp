/*
 * Turns a component's settings into calls on the current device, holding at most one voice at a
 * time. A source without a voice ignores pausing, seeking and refreshing. The voice id outlives a
 * sound that ends by itself until Refresh clears it, which is why IsPlaying also asks the device.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/data/Log.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
    // Takes the source off the list so that no later Tick reaches a destroyed object.
    Audio::Untrack(*this);
    Stop();
}

void AudioSource::Play() {
    // Whatever played is stopped first, even when the new start then fails for lack of a clip or
    // because the source is disabled. Play on a running source therefore restarts it from 0.
    Stop();
    if (!clip) {
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source ({0})", clip->Name());
        return;
    }
    Audio::AttachToEngine();
    // The device may answer kNoVoice, which leaves the source stopped.
    voice_ = Audio::Device().Start(clip, 0.0f, loop, EffectiveGain());
}

void AudioSource::Stop() {
    if (voice_ != AudioDevice::kNoVoice) {
        Audio::Device().Stop(voice_);
        voice_ = AudioDevice::kNoVoice;
    }
    paused_ = false;
}

void AudioSource::Pause() {
    if (voice_ != AudioDevice::kNoVoice && !paused_) {
        paused_ = true;
        Audio::Device().SetPaused(voice_, true);
    }
}

void AudioSource::UnPause() {
    if (voice_ != AudioDevice::kNoVoice && paused_) {
        paused_ = false;
        Audio::Device().SetPaused(voice_, false);
    }
}

bool AudioSource::IsPlaying() const {
    return voice_ != AudioDevice::kNoVoice && !paused_ && Audio::Device().IsPlaying(voice_);
}

float AudioSource::Time() const {
    return voice_ != AudioDevice::kNoVoice ? Audio::Device().Time(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (voice_ != AudioDevice::kNoVoice) {
        Audio::Device().Seek(voice_, seconds);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    // Setting the same clip again lets it play on; another clip, or null, stops the voice and
    // waits for Play.
    if (newClip != clip) {
        Stop();
        clip = std::move(newClip);
    }
}

void AudioSource::SetOutput(std::shared_ptr<AudioMixerGroup> group) {
    output = std::move(group);
    Refresh();
}

void AudioSource::SetVolume(float v) {
    volume = v;
    Refresh();
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    if (voice_ != AudioDevice::kNoVoice) {
        Audio::Device().SetLoop(voice_, on);
    }
}

void AudioSource::SetMute(bool on) {
    mute = on;
    Refresh();
}

float AudioSource::EffectiveGain() const {
    if (mute) {
        return 0.0f;
    }
    // Only the volume is clamped: 1.5 counts as 1, but a group above 0 dB can still lift the
    // result over 1.
    const float level = std::clamp(volume, 0.0f, 1.0f);
    return output ? level * output->Gain() : level;
}

void AudioSource::OnEnable() {
    // Tracked before playing, so that Tick can refresh the new voice and SetDevice can reset it.
    Audio::Track(*this);
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    Audio::Untrack(*this);
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Refresh() {
    if (voice_ == AudioDevice::kNoVoice) {
        return;
    }
    AudioDevice& device = Audio::Device();
    // The null device reports a paused voice as not playing, so without the paused_ test a paused
    // source would lose its voice here and could not resume.
    if (!paused_ && !device.IsPlaying(voice_)) {
        voice_ = AudioDevice::kNoVoice;  // ended by itself
        return;
    }
    // Sent on every refresh because loop, volume, mute and output are public fields that may be
    // written without a setter, and group parameters change on their own.
    device.SetLoop(voice_, loop);
    device.SetGain(voice_, EffectiveGain());
}

}  // namespace engine
