/*
 * Builds clips from resource paths, plain files or generated silence, and derives frame count and
 * length from the samples. Both file routes go through Decode, which returns null on failure, so
 * callers must check the result.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, std::string resourcePath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto decoded = DecodeWav(bytes);
    // DecodeWav yields either an error text or the sound; only the error is logged, while a file
    // that cannot be opened gives null silently.
    if (auto* error = std::get_if<std::string>(&decoded)) {
        Debug::LogError("Unreadable sound file {0}: {1}", file.string(), *error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(file.stem().string(), std::get<PcmSound>(std::move(decoded)),
                                       std::move(resourcePath));
}

}  // namespace

AudioClip::AudioClip(std::string name, PcmSound sound, std::string resourcePath)
    : name_(std::move(name)), path_(std::move(resourcePath)), sound_(std::move(sound)) {
    // SampleCount divides by the channel count, so it must be at least 1.
    if (sound_.channels < 1) {
        sound_.channels = 1;
    }
}

std::shared_ptr<AudioClip> AudioClip::FromResource(const std::string& path) {
    auto file = Resources::Locate(path, ".wav");
    return file ? Decode(*file, path) : nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file) {
    return Decode(file, {});
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int frequency) {
    PcmSound sound;
    sound.frequency = frequency;
    // Half a second at 22050 Hz makes 11025 zero samples; a zero, negative or NaN length makes an
    // empty clip.
    sound.samples.assign(static_cast<std::size_t>(seconds > 0 ? seconds * frequency : 0), 0);
    return std::make_shared<AudioClip>(std::move(name), std::move(sound));
}

std::size_t AudioClip::SampleCount() const {
    // The samples of all channels share one array: 44100 samples in 2 channels are 22050 frames,
    // which last one second at 22050 Hz.
    return sound_.samples.size() / static_cast<std::size_t>(sound_.channels);
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(SampleCount()) / sound_.frequency);
}

}  // namespace engine
