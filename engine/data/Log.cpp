/*
 * Sends messages to the console through one spdlog logger and to registered listeners.
 * Debug::Write filters a message, logs it and then calls Dispatch itself; lines that other code
 * sends to spdlog's default logger reach Dispatch through ForwardingSink. A per-thread flag keeps
 * the engine's own messages from being delivered twice. Two locks guard the shared state: `mutex`
 * for the data, held briefly, and `dispatch` while listeners run. Code that needs both takes
 * `dispatch` first, since the opposite order could deadlock.
 */
#include "engine/data/Log.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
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
    std::size_t nextId = 1;
    std::map<std::size_t, Debug::Listener> listeners;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> consoleSink;

    LogState();
};

LogState& State() {
    static LogState state;
    return state;
}

// Exception and Error share one level, so the exact type cannot be recovered from a level;
// TypeOfLevel turns both into Error.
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

LogType TypeOfLevel(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::critical:
            return LogType::Assert;
        case spdlog::level::err:
            return LogType::Error;
        case spdlog::level::warn:
            return LogType::Warning;
        default:
            return LogType::Log;
    }
}

// True while Debug::Write hands its own message to spdlog, so the forwarding sink leaves it to
// Write, which knows its exact kind and has already told the listeners.
thread_local bool writingOwn = false;

void Dispatch(LogType type, const std::string& text);

// Code that logs through spdlog's default logger (the services, which stand apart from the
// engine) reaches the same console and listeners as the engine's own messages.
class ForwardingSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    // The base class is given a null mutex, so it does not lock around this call. With a plain
    // mutex, a listener that logs would come back into this sink on the same thread and deadlock.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (writingOwn) {
            return;
        }
        const LogType type = TypeOfLevel(msg.level);
        // Checked again because the logger's level is coarser than the filter: filters Error and
        // Assert both set it to err.
        if (!Debug::Allows(type)) {
            return;
        }
        Dispatch(type, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

LogState::LogState() {
    consoleSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto forward = std::make_shared<ForwardingSink>();
    logger =
        std::make_shared<spdlog::logger>("engine", spdlog::sinks_init_list{consoleSink, forward});
    logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    logger->set_level(spdlog::level::trace);
    // Replaces the default logger of the whole process. This happens at the first use of State, so
    // spdlog lines logged earlier do not come through here.
    spdlog::set_default_logger(logger);
}

void Dispatch(LogType type, const std::string& text) {
    std::map<std::size_t, Debug::Listener> listeners;
    {
        std::lock_guard lock(State().mutex);
        // Listeners are called from a copy, with `mutex` released, because they may log, add or
        // remove listeners, and each of these locks `mutex` again. One added meanwhile gets its
        // first call with the next message.
        listeners = State().listeners;
    }
    std::lock_guard dispatch(State().dispatch);
    for (auto& [id, listener] : listeners) {
        bool stillThere = false;
        {
            std::lock_guard lock(State().mutex);
            // An earlier listener in this loop may have removed this one, which the copy would
            // still hold.
            stillThere = State().listeners.count(id) != 0;
        }
        if (stillThere) {
            listener(type, text);
        }
    }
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
    // Compares the enumerators' numeric values, so their order in LogType decides what a filter
    // lets through.
    return static_cast<int>(type) <= static_cast<int>(State().filter);
}

void Debug::Write(LogType type, std::string_view message) {
    if (!Allows(type)) {
        return;
    }
    std::string text(message);
    writingOwn = true;
    // The text goes in as an argument, so braces in a message are not read as format fields.
    State().logger->log(LevelOf(type), "{}", text);
    // Cleared before Dispatch so that a listener that logs through spdlog directly is still
    // forwarded.
    writingOwn = false;
    Dispatch(type, text);
}

void Debug::SetFilter(LogType filter) {
    std::lock_guard lock(State().mutex);
    State().filter = filter;
    // The same cut for lines that reach spdlog from elsewhere.
    const auto level = filter == LogType::Error || filter == LogType::Assert ? spdlog::level::err
                       : filter == LogType::Warning                          ? spdlog::level::warn
                                                                             : spdlog::level::trace;
    // Exceptions are logged at err, so they pass even the strictest of these levels, in line with
    // Allows.
    State().logger->set_level(level);
}

LogType Debug::Filter() {
    std::lock_guard lock(State().mutex);
    return State().filter;
}

void Debug::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    // Turns off the console sink alone; listeners go on receiving messages.
    State().consoleSink->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

std::size_t Debug::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Ids are not reused, and the map is sorted by id, so listeners run in the order they were
    // added.
    auto id = State().nextId++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(std::size_t id) {
    // Waits for a dispatch running on another thread, so once this returns the caller may destroy
    // whatever the listener refers to. A listener can also remove itself, since the lock is
    // recursive.
    std::lock_guard dispatch(State().dispatch);
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

// The listener keeps `this`, so the object must stay at one address until the destructor removes
// it.
LogCapture::LogCapture()
    : id_(Debug::AddListener([this](LogType type, const std::string& text) {
          lines_.push_back({type, text});
      })) {}

LogCapture::~LogCapture() { Debug::RemoveListener(id_); }

// Counts lines equal to the whole text, whereas Contains accepts a part of a line.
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
