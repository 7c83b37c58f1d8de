#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// PCM sound as the engine keeps it: interleaved signed 16-bit samples.
struct PcmSound {
    int channels = 1;
    int frequency = 22050;
    std::vector<std::int16_t> samples;  // frames × channels
};

// Reads a RIFF/WAVE file holding PCM data (8 or 16 bits, any channel count). The file comes
// from disk, so every size and offset is checked; what cannot be read is an error string.
std::variant<PcmSound, std::string> DecodeWav(std::span<const std::uint8_t> bytes);

// A canonical 44-byte-header PCM 16-bit WAVE file.
std::vector<std::uint8_t> EncodeWav(const PcmSound& sound);

}  // namespace engine
