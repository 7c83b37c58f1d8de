/*
 * Simulates playback without sound: each voice is an entry in a map whose position moves only in
 * Advance. Voices leave the map through Stop or by reaching their end, and calls with an id no
 * longer there do nothing or return 0 or false. Sources can thus keep an old id for a while
 * without harm.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <map>

namespace engine {

struct NullAudioDevice::Voices {
    struct Voice {
        // Shared ownership keeps the clip alive while the voice needs its length.
        std::shared_ptr<const AudioClip> clip;
        double time = 0.0;
        bool loop = false;
        bool paused = false;
        float gain = 1.0f;
    };
    std::map<VoiceId, Voice> live;
    // Starts at 1 because 0 is kNoVoice. Ids count up and are not reused when a voice ends, so an
    // old id does not reach a newer voice.
    VoiceId next = 1;

    const Voice* Find(VoiceId id) const {
        auto it = live.find(id);
        return it == live.end() ? nullptr : &it->second;
    }
    Voice* Find(VoiceId id) {
        auto it = live.find(id);
        return it == live.end() ? nullptr : &it->second;
    }
};

NullAudioDevice::NullAudioDevice() : voices_(std::make_unique<Voices>()) {}
NullAudioDevice::~NullAudioDevice() = default;

AudioDevice::VoiceId NullAudioDevice::Start(std::shared_ptr<const AudioClip> clip, float startTime,
                                            bool loop, float gain) {
    if (!clip) {
        return kNoVoice;
    }
    const VoiceId id = voices_->next++;
    Voices::Voice voice;
    voice.clip = std::move(clip);
    voice.loop = loop;
    voice.gain = gain;
    voices_->live[id] = std::move(voice);
    // Seek looks the voice up by id, so the entry must already be in the map. It also brings the
    // start time into range.
    Seek(id, startTime);
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    voices_->live.erase(voice);
}

void NullAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (auto* v = voices_->Find(voice)) {
        v->paused = paused;
    }
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const auto* v = voices_->Find(voice);
    // A paused voice counts as not playing although it stays in the map and keeps its position.
    return v && !v->paused;
}

float NullAudioDevice::Time(VoiceId voice) const {
    const auto* v = voices_->Find(voice);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void NullAudioDevice::Seek(VoiceId voice, float seconds) {
    if (auto* v = voices_->Find(voice)) {
        const double length = v->clip->Length();
        // Negative, NaN and infinite positions become 0, and one past the end becomes the length:
        // seeking to 3 in a 2 second clip gives 2. The next Advance then ends that voice, or wraps
        // it if it loops.
        v->time = std::isfinite(seconds) && seconds > 0 ? std::min<double>(seconds, length) : 0.0;
    }
}

void NullAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (auto* v = voices_->Find(voice)) {
        v->loop = loop;
    }
}

void NullAudioDevice::SetGain(VoiceId voice, float gain) {
    if (auto* v = voices_->Find(voice)) {
        v->gain = gain;
    }
}

float NullAudioDevice::Gain(VoiceId voice) const {
    const auto* v = voices_->Find(voice);
    return v ? v->gain : 0.0f;
}

void NullAudioDevice::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) {
        return;
    }
    for (auto it = voices_->live.begin(); it != voices_->live.end();) {
        auto& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        v.time += seconds;
        const double length = v.clip->Length();
        if (v.time >= length) {
            if (v.loop && length > 0) {
                // The remainder keeps the overshoot: at 1.9 in a 2 second loop, a step of 0.25
                // reaches 2.15 and wraps to 0.15. It also covers a step longer than the clip. An
                // empty clip ends even when looping, since fmod by 0 would give NaN.
                v.time = std::fmod(v.time, length);
            } else {
                // erase returns the following entry, so the increment below must be skipped or a
                // voice would miss this step.
                it = voices_->live.erase(it);
                continue;
            }
        }
        ++it;
    }
}

int NullAudioDevice::VoiceCount() const {
    // Paused voices are counted too.
    return static_cast<int>(voices_->live.size());
}

}  // namespace engine
