/*
 * Turns the list of saved channels into one binary image and back, using the wire protocol's
 * writer and reader. The image is a magic number, a version and counted lists of channels, objects
 * and calls. Fields carry no tags, so WriteSaveFile and ReadSaveFile must name the same fields in
 * the same order with the same types.
 */
#include "services/realtime/SaveFile.h"

#include "services/realtime/ProtocolNames.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace services::realtime {
namespace {

constexpr std::uint32_t kMagic = 0x54524752;  // "RGRT"
// The reader accepts exactly this number. Raise it with any change of layout, or files in the old
// layout would be read as if they had the new one.
constexpr std::uint16_t kVersion = 1;

KeyValues ToList(const ValueMap& map) {
    return KeyValues(map.begin(), map.end());
}
// If the list repeats a key, the last value wins.
ValueMap ToMap(KeyValues list) {
    ValueMap map;
    for (auto& [key, value] : list)
        map[key] = std::move(value);
    return map;
}

}  // namespace

void WriteSaveFile(const std::string& path, const std::vector<SavedChannel>& channels) {
    std::vector<std::uint8_t> out;
    WireWriter w(out);
    w(kMagic);
    w(kVersion);
    w(static_cast<std::uint32_t>(channels.size()));
    for (const auto& c : channels) {
        w(c.name), w(c.password), w(c.buildNumber), w(c.playerLimit), w(c.closed),
            w(ToList(c.data));
        w(static_cast<std::uint32_t>(c.objects.size()));
        for (const auto& o : c.objects) {
            w(o.callId), w(o.resource), w(o.args), w(ToList(o.data));
            // Call ids are signed but travel as unsigned: -1 is written as 4294967295, and the
            // cast in ReadSaveFile turns it back into -1.
            std::vector<std::uint32_t> open(o.openCalls.begin(), o.openCalls.end());
            w(open);
            w(static_cast<std::uint32_t>(o.savedCalls.size()));
            for (const auto& [callId, args] : o.savedCalls)
                w(callId), w(args);
        }
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
        // Flushing before the test brings out errors still hidden in the buffer, such as a full
        // disk. The destructor would swallow them, and a short file would then replace the good
        // one.
        file.flush();
        if (!file)
            throw std::runtime_error(fmt::format("could not write {}", temp));
    }
    // The inner block has closed the stream by now, so the complete file is what gets renamed.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
        throw std::runtime_error(fmt::format("could not replace {}: {}", path, ec.message()));
}

std::vector<SavedChannel> ReadSaveFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(fmt::format("could not open {}", path));
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> in((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
    WireReader r(in);
    std::uint32_t magic = 0;
    std::uint16_t version = 0;
    r(magic);
    if (magic != kMagic)
        throw DecodeError("not a real-time server save file");
    r(version);
    if (version != kVersion)
        throw DecodeError(fmt::format("unknown save file version {}", version));
    std::uint32_t count = 0;
    r(count);
    std::vector<SavedChannel> channels;
    // The counts come from the file, so nothing is reserved from them; the lists grow as entries
    // are read.
    for (std::uint32_t i = 0; i < count; ++i) {
        SavedChannel c;
        KeyValues data;
        r(c.name), r(c.password), r(c.buildNumber), r(c.playerLimit), r(c.closed), r(data);
        c.data = ToMap(std::move(data));
        std::uint32_t objects = 0;
        r(objects);
        for (std::uint32_t k = 0; k < objects; ++k) {
            SavedObject o;
            KeyValues objectData;
            std::vector<std::uint32_t> open;
            r(o.callId), r(o.resource), r(o.args), r(objectData), r(open);
            o.data = ToMap(std::move(objectData));
            for (auto id : open)
                o.openCalls.push_back(static_cast<std::int32_t>(id));
            std::uint32_t calls = 0;
            r(calls);
            for (std::uint32_t n = 0; n < calls; ++n) {
                std::int32_t callId = 0;
                ValueList args;
                r(callId), r(args);
                o.savedCalls.emplace_back(callId, std::move(args));
            }
            c.objects.push_back(std::move(o));
        }
        channels.push_back(std::move(c));
    }
    // Bytes left after the last counted channel mean the file doesn't match this layout.
    r.ExpectEnd();
    return channels;
}

}  // namespace services::realtime
