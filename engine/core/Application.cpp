/*
 * Keeps the process-wide settings, listeners and requests in one state object behind static
 * functions. The folder getters combine the product name, the environment and a fallback, so the
 * product name must be set before they are called. Quitting only raises a flag and tells the
 * listeners; the frame loop polls that flag and stops by itself. Nothing here takes a lock, so
 * callers on several threads must do their own ordering.
 */
#include "engine/core/Application.h"

#include "engine/data/Log.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

namespace engine {
namespace {

// One id counter serves all three listener maps, so an id is unique across them and RemoveListener
// needs no hint of its kind. As ids only grow, map order is also registration order.
struct AppState {
    std::string productName = "engine";
    std::string version = "0";
    bool headless = true;
#ifdef NDEBUG
    bool development = false;
#else
    bool development = true;
#endif
    int targetFrameRate = 30;
    bool quit = false;
    std::optional<SystemLanguage> language;
    std::vector<std::string> openedUrls;
    std::function<void(const std::string&)> opener;
    int nextId = 1;
    std::map<int, Application::Listener> pause, focus;
    std::map<int, std::function<void()>> quitListeners;
};

// Built on first use, so it also works when called from another file's static initializer.
AppState& State() {
    static AppState state;
    return state;
}

// The first source that is set wins: the product's own variable, the XDG variable, HOME, then the
// temporary directory. The override is taken as the whole path, while the others get the product
// name added, so XDG_CONFIG_HOME=/x with product "ringout" gives /x/ringout.
std::filesystem::path Folder(const char* overrideSuffix, const char* xdgVar, const char* fallback) {
    const std::string& product = State().productName;
    std::filesystem::path path;
    if (const char* v = Application::Environment(overrideSuffix)) {
        path = v;
    } else if (const char* x = std::getenv(xdgVar); x && *x) {
        path = std::filesystem::path(x) / product;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        path = std::filesystem::path(home) / fallback / product;
    } else {
        // The fallback name goes last here, which keeps the data, config and cache folders apart
        // under one product folder.
        path = std::filesystem::temp_directory_path() / product / fallback;
    }
    // A failure is logged rather than thrown, and the path is still returned, so callers must
    // expect that the folder may not exist.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        Debug::LogError("could not create the folder {0}: {1}", path.string(), ec.message());
    }
    return path;
}

}  // namespace

void Application::SetProductName(std::string name) { State().productName = std::move(name); }
const std::string& Application::ProductName() { return State().productName; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }
const std::string& Application::Version() { return State().version; }

std::string Application::EnvironmentName(const std::string& suffix) {
    std::string name;
    for (const char c : State().productName) {
        // Letters are uppercased, digits kept and other characters become underscores: "my-game 2"
        // with suffix DATA_DIR gives MY_GAME_2_DATA_DIR. The casts matter because the cctype
        // functions are undefined for negative char values.
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    }
    return name + "_" + suffix;
}

const char* Application::Environment(const std::string& suffix) {
    const char* value = std::getenv(EnvironmentName(suffix).c_str());
    return value && *value ? value : nullptr;
}

bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
bool Application::IsDevelopmentBuild() { return State().development; }
void Application::SetDevelopmentBuild(bool development) { State().development = development; }
int Application::TargetFrameRate() { return State().targetFrameRate; }
// Zero and negative rates fall back to 30, so the rate is always positive for the frame loop,
// which divides by it.
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : 30; }

std::filesystem::path Application::PersistentDataPath() {
    return Folder("DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Application::ConfigPath() {
    return Folder("CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path Application::TemporaryCachePath() {
    return Folder("CACHE_DIR", "XDG_CACHE_HOME", ".cache");
}

// A language that was set explicitly wins. Otherwise the first non-empty variable decides alone:
// LC_ALL=C gives Unknown even when LANG is ja_JP.UTF-8, and de_DE gives Other. The environment is
// read again on each call.
SystemLanguage Application::GetSystemLanguage() {
    if (State().language) {
        return *State().language;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) {
            continue;
        }
        const std::string value(v);
        if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) {
            return SystemLanguage::Unknown;
        }
        if (value.rfind("ja", 0) == 0) {
            return SystemLanguage::Japanese;
        }
        if (value.rfind("en", 0) == 0) {
            return SystemLanguage::English;
        }
        return SystemLanguage::Other;
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguage(SystemLanguage language) { State().language = language; }

void Application::Quit() {
    if (!State().quit) {
        // The flag goes up before the listeners run, so a listener that calls Quit again does not
        // start a second round.
        State().quit = true;
        RaiseQuit();
    }
}

bool Application::IsQuitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

void Application::OpenURL(const std::string& url) {
    State().openedUrls.push_back(url);
    if (State().opener) {
        State().opener(url);
    } else {
        Debug::Log("OpenURL: {0}", url);
    }
}

const std::vector<std::string>& Application::OpenedURLs() { return State().openedUrls; }

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().opener = std::move(opener);
}

int Application::OnPause(Listener listener) {
    const int id = State().nextId++;
    State().pause.emplace(id, std::move(listener));
    return id;
}

int Application::OnFocus(Listener listener) {
    const int id = State().nextId++;
    State().focus.emplace(id, std::move(listener));
    return id;
}

int Application::OnQuit(std::function<void()> listener) {
    const int id = State().nextId++;
    State().quitListeners.emplace(id, std::move(listener));
    return id;
}

// Erasing an id that a map does not hold does nothing, so unknown or already removed ids are
// harmless.
void Application::RemoveListener(int id) {
    State().pause.erase(id);
    State().focus.erase(id);
    State().quitListeners.erase(id);
}

void Application::RaisePause(bool paused) {
    // Iterates over a copy, since a listener may add or remove listeners while it runs. One
    // removed during the round is still called in it; one added waits for the next. The focus and
    // quit notices work the same way.
    auto listeners = State().pause;
    for (auto& [id, l] : listeners) {
        l(paused);
    }
}

void Application::RaiseFocus(bool focused) {
    auto listeners = State().focus;
    for (auto& [id, l] : listeners) {
        l(focused);
    }
}

void Application::RaiseQuit() {
    auto listeners = State().quitListeners;
    for (auto& [id, l] : listeners) {
        l();
    }
}

}  // namespace engine
