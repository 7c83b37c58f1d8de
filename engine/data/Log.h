#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Kinds of log message, in the engine's priority order: a filter set to a kind lets that kind
// and every kind before it through. Exceptions are always let through.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view ToString(LogType type);

// The game's logger. Formats use fmt, so "{0}"-style positional formats work as written.
// Every message goes to spdlog (standard error) and to the listeners, which tests use to read
// the lines the game writes.
class Debug {
public:
    using Listener = std::function<void(LogType, const std::string&)>;

    static void Write(LogType type, std::string_view message);

    static void Log(std::string_view message) { Write(LogType::Log, message); }
    static void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
    static void LogError(std::string_view message) { Write(LogType::Error, message); }
    static void LogAssert(std::string_view message) { Write(LogType::Assert, message); }
    static void LogException(std::string_view message) { Write(LogType::Exception, message); }

    template <class... Args>
    static void Log(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Log, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogError(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Messages of a kind after `filter` in the priority order are dropped (exceptions never).
    static void SetFilter(LogType filter);
    static LogType Filter();
    static bool Allows(LogType type);

    // Turns the console output on or off; listeners hear every allowed message either way.
    static void SetConsoleEnabled(bool enabled);

    static std::size_t AddListener(Listener listener);
    static void RemoveListener(std::size_t id);
};

// Records every allowed message while it lives; for tests that check the lines written.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::size_t Count(std::string_view text) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::size_t id_;
    std::vector<Line> lines_;
};

}  // namespace engine
