#pragma once

#include <memory>

namespace engine {

class AudioClip;

// Where sound goes. A voice is one clip playing; the engine's sources start, stop and steer
// voices, and ask whether one is still playing. The null device only keeps a playback clock;
// the window build's device mixes for real behind the same calls.
class AudioDevice {
public:
    using VoiceId = int;
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioDevice() = default;

    // Starts `clip` at `startTime` seconds; kNoVoice when the device cannot play it.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, float startTime, bool loop,
                          float gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Position in the clip, in seconds (wrapped for a loop).
    virtual float Time(VoiceId voice) const = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // The linear gain after volume, mute and mixer groups.
    virtual void SetGain(VoiceId voice, float gain) = 0;
    // Called once a frame with the real time since the previous frame. A device with its own
    // clock (a sound card) may ignore it.
    virtual void Advance(float seconds) = 0;
};

// The device of a headless run: nothing is heard, but voices advance with the frame loop and
// a clip that does not loop ends after its length, so sources free up as they would.
class NullAudioDevice : public AudioDevice {
public:
    NullAudioDevice();
    ~NullAudioDevice() override;

    VoiceId Start(std::shared_ptr<const AudioClip> clip, float startTime, bool loop,
                  float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void Seek(VoiceId voice, float seconds) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetGain(VoiceId voice, float gain) override;
    void Advance(float seconds) override;

    int VoiceCount() const;
    // The gain last given to a voice (0 for none): what a listener would hear of it.
    float Gain(VoiceId voice) const;

private:
    struct Voices;
    std::unique_ptr<Voices> voices_;
};

}  // namespace engine
