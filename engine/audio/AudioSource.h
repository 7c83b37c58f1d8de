#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioClip;
class AudioMixerGroup;

// Plays one clip at a time through an output group of a mixer. What is heard is
// volume × the group's gain, or nothing while muted. Disabling or destroying the source stops
// it; with playOnAwake it starts by itself when enabled.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> output;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // Seconds into the clip; 0 when nothing plays.
    float Time() const;
    void SetTime(float seconds);

    // Changing the clip stops what plays; the other setters take effect at once.
    void SetClip(std::shared_ptr<AudioClip> newClip);
    void SetOutput(std::shared_ptr<AudioMixerGroup> group);
    void SetVolume(float v);
    void SetLoop(bool on);
    void SetMute(bool on);

    // The device's voice for what plays (kNoVoice when nothing has been started).
    AudioDevice::VoiceId Voice() const { return voice_; }

    // volume × group gain (× 0 when muted), clamped to 0..1 for volume.
    float EffectiveGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;
    void Refresh();

    AudioDevice::VoiceId voice_ = AudioDevice::kNoVoice;
    bool paused_ = false;
};

}  // namespace engine
