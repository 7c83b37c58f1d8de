#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {

// The audio device of the window build: every voice plays on a channel of SDL2_mixer at the
// gain the sources give it (volume, mute and the mixer groups' dB parameters). Clips are
// converted to the device's format once and kept while they live. Positions follow the frame
// clock as on the null device, so sources see the same lengths and ends in both builds.
class SdlMixerDevice : public AudioDevice {
public:
    static constexpr int kFrequency = 44100;

    // Opens the default sound device (SDL_AUDIODRIVER=dummy for a silent one); throws
    // std::runtime_error when it cannot.
    SdlMixerDevice();
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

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

    // The mixer channel of a voice (-1 for none) and its volume there (0 to 128).
    int Channel(VoiceId voice) const;
    int ChannelVolume(VoiceId voice) const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    static int ToChannelVolume(float gain);

private:
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<std::uint8_t> bytes;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        Converted* sound = nullptr;
        Mix_Chunk* chunk = nullptr;  // points into the converted bytes
        int channel = -1;
        double time = 0.0;
        bool loop = false;
        bool paused = false;
        float gain = 1.0f;
    };

    Converted* Convert(const std::shared_ptr<const AudioClip>& clip);
    // (Re)starts `v` on a channel at its time; false when no channel takes it.
    bool Play(VoiceId id, Voice& v);
    void Halt(Voice& v);
    void Forget(std::map<VoiceId, Voice>::iterator it);

    int frequency_ = kFrequency;
    int channels_ = 2;
    int bytesPerFrame_ = 4;
    std::map<const AudioClip*, std::unique_ptr<Converted>> sounds_;
    std::map<VoiceId, Voice> voices_;
    std::map<int, VoiceId> channelOwners_;
    VoiceId next_ = 1;
};

}  // namespace engine
