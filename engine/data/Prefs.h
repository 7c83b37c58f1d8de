#pragma once

#include "engine/data/PrefsStore.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The game's preference store: one process-wide PrefsStore behind static calls. The
// application sets the file once at start-up (`SetPath`), before the first read; until then
// values live in memory only. Tests point it at a temporary folder.
class Prefs {
public:
    // Switches to the file (reading it); an empty path keeps values in memory only.
    static void SetPath(const std::filesystem::path& file);
    static std::filesystem::path Path();

    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // The store in use; valid until the next SetPath.
    static PrefsStore& Store();
};

}  // namespace engine
