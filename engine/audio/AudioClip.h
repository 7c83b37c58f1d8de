#pragma once

#include "engine/audio/WavCodec.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A sound loaded into memory. Its name is the last part of its resource path ("sfx_tap"), the
// name sound code compares when it reuses a source.
class AudioClip {
public:
    AudioClip(std::string name, PcmSound sound, std::string resourcePath = {});

    // "<path>.wav" under the resources ("Sounds/SE/sfx_tap"); none when the file is absent or
    // unreadable (an unreadable one is logged).
    static std::shared_ptr<AudioClip> FromResource(const std::string& path);
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file);
    // Silence of the given length (tests, placeholders).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds,
                                             int frequency = 22050);

    const std::string& Name() const { return name_; }
    const std::string& ResourcePath() const { return path_; }
    int Channels() const { return sound_.channels; }
    int Frequency() const { return sound_.frequency; }
    // Frames, one per sample time whatever the channel count.
    std::size_t SampleCount() const;
    float Length() const;
    const PcmSound& Sound() const { return sound_; }

private:
    std::string name_;
    std::string path_;
    PcmSound sound_;
};

}  // namespace engine
