#include "engine/data/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Held while listeners run, so a listener that was removed is never called afterwards on
    // another thread; recursive so a listener may log itself.
    std::recursive_mutex dispatch;
    LogType filter = LogType::Exception;
    bool console = true;
    std::size_t nextId = 1;
    std::map<std::size_t, Debug::Listener> listeners;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        logger = spdlog::stderr_color_mt("ringout");
        logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        logger->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum LevelOf(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Exception:
            return spdlog::level::err;
        case LogType::Assert:
            return spdlog::level::critical;
        case LogType::Warning:
            return spdlog::level::warn;
        case LogType::Log:
            return spdlog::level::info;
    }
    return spdlog::level::info;
}

}  // namespace

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Unknown";
}

bool Debug::Allows(LogType type) {
    if (type == LogType::Exception) {
        return true;
    }
    std::lock_guard lock(State().mutex);
    return static_cast<int>(type) <= static_cast<int>(State().filter);
}

void Debug::Write(LogType type, std::string_view message) {
    if (!Allows(type)) {
        return;
    }
    std::string text(message);
    std::map<std::size_t, Listener> listeners;
    bool console = false;
    {
        std::lock_guard lock(State().mutex);
        listeners = State().listeners;
        console = State().console;
    }
    if (console) {
        State().logger->log(LevelOf(type), "{}", text);
    }
    std::lock_guard dispatch(State().dispatch);
    for (auto& [id, listener] : listeners) {
        bool stillThere = false;
        {
            std::lock_guard lock(State().mutex);
            stillThere = State().listeners.count(id) != 0;
        }
        if (stillThere) {
            listener(type, text);
        }
    }
}

void Debug::SetFilter(LogType filter) {
    std::lock_guard lock(State().mutex);
    State().filter = filter;
}

LogType Debug::Filter() {
    std::lock_guard lock(State().mutex);
    return State().filter;
}

void Debug::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

std::size_t Debug::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    auto id = State().nextId++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(std::size_t id) {
    std::lock_guard dispatch(State().dispatch);
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

LogCapture::LogCapture()
    : id_(Debug::AddListener([this](LogType type, const std::string& text) {
          lines_.push_back({type, text});
      })) {}

LogCapture::~LogCapture() { Debug::RemoveListener(id_); }

std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& line : lines_) {
        n += line.text == text ? 1 : 0;
    }
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
