#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// String, integer and float values by key, kept in one JSON object file
// ({"nickname": "...", "langtype": 2, "MasterVolume": 0.8}).
//
// Every change is written through at once, atomically (see WriteFileAtomically), so a crash
// never loses a value that was set nor leaves a half-written file. A file that cannot be read
// as prefs is reported once with Debug::LogError, set aside as "<file>.damaged" so nothing
// is lost, and read as empty. A value read as the wrong kind gives the caller's fallback.
// With an empty path the values live in memory only. Safe to use from any thread.
class PrefsStore {
public:
    explicit PrefsStore(std::filesystem::path file);

    const std::filesystem::path& Path() const { return path_; }

    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the values now. False when the file could not be written (reported in the log);
    // the values stay in memory and the next change or Save tries again.
    bool Save();

private:
    void Load();
    void Set(std::string_view key, nlohmann::json value);
    bool WriteLocked();

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
    // A failing disk is reported once until a write succeeds again.
    bool writeFailureReported_ = false;
};

}  // namespace engine
