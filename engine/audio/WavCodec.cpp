/*
 * Translates between RIFF/WAVE bytes and interleaved 16-bit samples. DecodeWav walks the chunks
 * after the 12-byte header, takes the layout from "fmt " and returns as soon as it has expanded a
 * "data" chunk, so the format has to come first. EncodeWav writes a fixed header and then the
 * samples. Both build numbers by shifting single bytes, low byte first, so neither depends on the
 * host's byte order or alignment.
 */
#include "engine/audio/WavCodec.h"

#include <cstring>

namespace engine {
namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::variant<PcmSound, std::string> DecodeWav(std::span<const std::uint8_t> bytes) {
    // The length test comes first because both comparisons read inside those 12 bytes. The size
    // field at bytes 4 to 7 is not consulted; the span's own length is the bound.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::string("not a RIFF/WAVE file");
    }
    bool haveFormat = false;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint64_t size = ReadU32(chunk + 4);
        const std::size_t body = pos + 8;
        // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap.
        if (size > bytes.size() - body) {
            return std::string("truncated chunk");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields below end 16 bytes into the body; a longer body is accepted and its extra
            // bytes are skipped.
            if (size < 16) {
                return std::string("format chunk too short");
            }
            const std::uint16_t tag = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            frequency = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
            if (tag != 1) {
                return std::string("not PCM data");
            }
            // Besides limiting the layout, this keeps frameBytes below from being zero. A rate too
            // large for int has turned negative and is refused here too.
            if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 192000 ||
                (bits != 8 && bits != 16)) {
                return std::string("unsupported PCM layout");
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return std::string("data before format");
            }
            const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
            const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
            // Division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
            // frame, give 2 frames and 4 samples.
            const std::size_t frames = static_cast<std::size_t>(size) / frameBytes;
            PcmSound sound;
            sound.channels = channels;
            sound.frequency = frequency;
            sound.samples.resize(frames * static_cast<std::size_t>(channels));
            const std::uint8_t* data = chunk + 8;
            for (std::size_t i = 0; i < sound.samples.size(); ++i) {
                if (bits == 16) {
                    sound.samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
                } else {
                    // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and
                    // 255 becomes 32512.
                    sound.samples[i] = static_cast<std::int16_t>((data[i] - 128) << 8);
                }
            }
            return sound;
        }
        pos = body + static_cast<std::size_t>(size) + (size & 1);  // chunks are word aligned
    }
    return std::string(haveFormat ? "no data chunk" : "no format chunk");
}

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound) {
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.frequency);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the remaining 36 header bytes plus the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : sound.samples) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

}  // namespace engine
