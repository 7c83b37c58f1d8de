#pragma once

#include "services/realtime/ProtocolNames.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace services::realtime {

// What outlives a server run: persistent channels with their data and persistent objects.
struct SavedObject {
    std::int32_t callId = 0;
    std::string resource;
    ValueList args;
    ValueMap data;
    std::vector<std::int32_t> openCalls;
    // Calls saved for late joiners, in the order they were sent.
    std::vector<std::pair<std::int32_t, ValueList>> savedCalls;
};

struct SavedChannel {
    std::string name;
    std::string password;
    std::int32_t buildNumber = 0;
    std::uint16_t playerLimit = 0;
    bool closed = false;
    ValueMap data;
    std::vector<SavedObject> objects;
};

// Written to a temporary file beside `path` and renamed over it, so a crash mid-write leaves
// the previous save. Throws std::runtime_error when the file can't be written.
void WriteSaveFile(const std::string& path, const std::vector<SavedChannel>& channels);
// Throws std::runtime_error (unreadable) or DecodeError (not a save file, or damaged).
std::vector<SavedChannel> ReadSaveFile(const std::string& path);

}  // namespace services::realtime
