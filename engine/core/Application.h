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
    // The product's name, set by the executable before anything else: it names the folders
    // and prefixes the environment variables that override them.
    static void SetProductName(std::string name);
    static const std::string& ProductName();
    // The product's environment variable for `suffix` ("RESOURCES_DIR" names
    // RINGOUT_RESOURCES_DIR for the product "ringout"), and its value: none when unset or empty.
    static std::string EnvironmentName(const std::string& suffix);
    static const char* Environment(const std::string& suffix);

    static bool IsHeadless();
    static void SetHeadless(bool headless);
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void SetVersion(std::string version);
    static const std::string& Version();

    // Folders, named after the product; each is created on first use. The environment
    // variables <PRODUCT>_DATA_DIR, <PRODUCT>_CONFIG_DIR and <PRODUCT>_CACHE_DIR override them
    // for tests (else the XDG folders).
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
