#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class SystemLanguage { Unknown, Japanese, English, Other };

// Process-wide facts and requests: headless or not, build kind, frame-rate target, folders,
// language, quitting, opening addresses, and the pause / focus / quit notices.
class Application {
public:
    static constexpr const char* kVersion = "1.3";

    static bool IsHeadless();
    static void SetHeadless(bool headless);
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static std::string Version() { return kVersion; }

    // Folders; each is created on first use. Environment variables override them for tests:
    // RINGOUT_DATA_DIR, RINGOUT_CONFIG_DIR, RINGOUT_CACHE_DIR (else the XDG folders).
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path ConfigPath();
    static std::filesystem::path TemporaryCachePath();

    // From LC_ALL, LC_MESSAGES or LANG unless set.
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage language);

    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    // Hands the address to the desktop's opener, when there is one; every address opened is
    // kept for tests.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    // Notices; the windowed host raises them, tests may too.
    using Listener = std::function<void(bool)>;
    static int OnPause(Listener listener);
    static int OnFocus(Listener listener);
    static int OnQuit(std::function<void()> listener);
    static void RemoveListener(int id);
    static void RaisePause(bool paused);
    static void RaiseFocus(bool focused);
    static void RaiseQuit();
};

}  // namespace engine
