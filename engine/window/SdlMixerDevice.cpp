/*
 * Plays clips on SDL_mixer channels while keeping each voice's position on a clock of its own.
 * Start converts the clip to the output format, stores a voice and lets Play cut a raw chunk from
 * the converted bytes at the voice's time; Seek and SetLoop go through Play again. Advance moves
 * the times and removes voices that have run out. A chunk borrows the converted bytes, which stay
 * while the voice holds its clip, so a voice that has a chunk is halted before it is erased.
 */
#include "engine/window/SdlMixerDevice.h"
#include "engine/window/SdlLifetime.h"

#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

SdlMixerDevice::SdlMixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("no sound: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the clean-up, which could replace it. The destructor does
        // not run after a throw here, so the subsystem is released by hand.
        const std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no sound device: " + error);
    }
    // The device may have opened with another format than the one asked for, and offsets in Play
    // depend on the real one: 16 bits and 2 channels give 16 / 8 * 2 = 4 bytes a frame.
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels_;
    Mix_AllocateChannels(32);
}

SdlMixerDevice::~SdlMixerDevice() {
    // Channels stop first, because the mixer reads the chunks from its own thread while they play.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_) {
        if (v.chunk) {
            Mix_FreeChunk(v.chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    QuitSdlWhenUnused();
}

int SdlMixerDevice::ToChannelVolume(float gain) {
    if (!std::isfinite(gain)) {
        return 0;
    }
    // A gain of 0.5 becomes 64 of 128; values outside 0 to 1 are clamped.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

SdlMixerDevice::Converted* SdlMixerDevice::Convert(const std::shared_ptr<const AudioClip>& clip) {
    auto it = sounds_.find(clip.get());
    // The map is keyed by address, and a new clip can get the address of a destroyed one. An
    // expired weak pointer locks to null and so never equals the new clip.
    if (it != sounds_.end() && it->second->clip.lock() == clip) {
        return it->second.get();
    }
    const PcmSound& pcm = clip->Sound();
    if (pcm.channels <= 0 || pcm.frequency <= 0 || pcm.samples.empty()) {
        return nullptr;
    }
    Uint16 format = 0;
    int frequency = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.frequency,
                          format, static_cast<Uint8>(channels), frequency) < 0) {
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    converted->clip = clip;
    const std::size_t length = pcm.samples.size() * sizeof(std::int16_t);
    // SDL converts in place and may need more room on the way than the input or the result takes,
    // hence len_mult.
    converted->bytes.resize(length * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted->bytes.data(), pcm.samples.data(), length);
    cvt.buf = converted->bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        return nullptr;
    }
    // Play takes the size of bytes as the end of the sound, so the spare room is cut off.
    converted->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // Sounds of clips that are gone go first; a voice holds its clip, so none plays them.
    for (auto s = sounds_.begin(); s != sounds_.end();) {
        s = s->second->clip.expired() ? sounds_.erase(s) : std::next(s);
    }
    auto& slot = sounds_[clip.get()];
    slot = std::move(converted);
    return slot.get();
}

void SdlMixerDevice::Halt(Voice& v) {
    if (v.channel >= 0) {
        Mix_HaltChannel(v.channel);
        channelOwners_.erase(v.channel);
        v.channel = -1;
    }
    if (v.chunk) {
        Mix_FreeChunk(v.chunk);
        v.chunk = nullptr;
    }
}

bool SdlMixerDevice::Play(VoiceId id, Voice& v) {
    Halt(v);
    // Whole frames are counted before turning to bytes, so the offset never splits a sample: 0.5 s
    // at 44100 Hz and 4 bytes a frame is byte 88200.
    const std::size_t frame = static_cast<std::size_t>(v.time * frequency_);
    const std::size_t offset =
        std::min(frame * static_cast<std::size_t>(bytesPerFrame_), v.sound->bytes.size());
    if (offset >= v.sound->bytes.size()) {
        return false;
    }
    v.chunk = Mix_QuickLoad_RAW(v.sound->bytes.data() + offset,
                                static_cast<Uint32>(v.sound->bytes.size() - offset));
    if (!v.chunk) {
        return false;
    }
    // A loop repeats the whole clip, so a loop that starts inside it plays once to the end
    // and starts over from the top (see Advance).
    const int loops = v.loop && offset == 0 ? -1 : 0;
    int channel = Mix_PlayChannel(-1, v.chunk, loops);
    if (channel < 0) {
        // All channels are busy: passing -1 only reads the count, which is then doubled, say from
        // 32 to 64, and the chunk is tried once more.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
        channel = Mix_PlayChannel(-1, v.chunk, loops);
    }
    if (channel < 0) {
        Mix_FreeChunk(v.chunk);
        v.chunk = nullptr;
        return false;
    }
    // A channel that finished on its own may still be listed for an earlier voice.
    if (auto owner = channelOwners_.find(channel); owner != channelOwners_.end()) {
        if (auto stale = voices_.find(owner->second); stale != voices_.end()) {
            // The earlier voice lets go of the channel number; otherwise its next Halt, pause or
            // gain change would hit the new voice's sound.
            stale->second.channel = -1;
        }
    }
    channelOwners_[channel] = id;
    v.channel = channel;
    // Volume belongs to the channel and outlasts the sound on it, so it is set on each start. A
    // channel also starts unpaused, so a paused voice is paused again after a seek.
    Mix_Volume(channel, ToChannelVolume(v.gain));
    if (v.paused) {
        Mix_Pause(channel);
    }
    return true;
}

AudioDevice::VoiceId SdlMixerDevice::Start(std::shared_ptr<const AudioClip> clip, float startTime,
                                           bool loop, float gain) {
    if (!clip) {
        return kNoVoice;
    }
    Converted* sound = Convert(clip);
    if (!sound) {
        return kNoVoice;
    }
    const VoiceId id = next_++;
    Voice v;
    v.clip = std::move(clip);
    v.sound = sound;
    v.loop = loop;
    v.gain = gain;
    const double length = v.clip->Length();
    v.time = std::isfinite(startTime) && startTime > 0 ? std::min<double>(startTime, length) : 0.0;
    // The voice is stored before Play, which writes the chunk and channel into the map's own
    // element.
    auto [it, inserted] = voices_.emplace(id, std::move(v));
    if (!Play(id, it->second)) {
        voices_.erase(it);
        return kNoVoice;
    }
    return id;
}

void SdlMixerDevice::Forget(std::map<VoiceId, Voice>::iterator it) {
    Halt(it->second);
    voices_.erase(it);
}

void SdlMixerDevice::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        Forget(it);
    }
}

void SdlMixerDevice::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) {
        return;
    }
    it->second.paused = paused;
    if (it->second.channel >= 0) {
        paused ? Mix_Pause(it->second.channel) : Mix_Resume(it->second.channel);
    }
}

bool SdlMixerDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    // A voice counts as playing until Advance or another call removes it, even if its channel has
    // already fallen silent.
    return it != voices_.end() && !it->second.paused;
}

float SdlMixerDevice::Time(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : static_cast<float>(it->second.time);
}

void SdlMixerDevice::Seek(VoiceId voice, float seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    const double length = it->second.clip->Length();
    it->second.time = std::isfinite(seconds) && seconds > 0 ? std::min<double>(seconds, length) : 0;
    // The chunk is cut anew at the new time. Seeking to the end or beyond leaves no bytes to play,
    // so the voice is dropped, looping or not.
    if (!Play(voice, it->second)) {
        Forget(it);
    }
}

void SdlMixerDevice::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.loop == loop) {
        return;
    }
    it->second.loop = loop;
    // The mixer takes the loop count when a channel starts, so a change restarts the sound from
    // the voice's current time.
    if (!Play(voice, it->second)) {
        Forget(it);
    }
}

void SdlMixerDevice::SetGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    it->second.gain = gain;
    if (it->second.channel >= 0) {
        Mix_Volume(it->second.channel, ToChannelVolume(gain));
    }
}

int SdlMixerDevice::Channel(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1 : it->second.channel;
}

int SdlMixerDevice::ChannelVolume(VoiceId voice) const {
    const int channel = Channel(voice);
    // A volume of -1 only queries. The check on the channel matters because -1 there would mean
    // all channels.
    return channel < 0 ? 0 : Mix_Volume(channel, -1);
}

void SdlMixerDevice::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) {
        return;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        v.time += seconds;
        const double length = v.clip->Length();
        bool ended = false;
        if (v.loop && length > 0) {
            // With a 2 s clip, 1.9 s plus a 0.3 s step wraps to 0.2 s.
            v.time = std::fmod(v.time, length);
            // A loop started inside the clip has played to the end: loop the whole clip now.
            if (v.channel < 0 || !Mix_Playing(v.channel)) {
                v.time = 0;
                ended = !Play(it->first, v);
            }
        } else {
            ended = v.time >= length;
        }
        if (ended) {
            Halt(v);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
