#pragma once

#include <exception>
#include <string>

namespace engine {

// The message of a caught exception, for log lines.
inline std::string ExceptionText(std::exception_ptr error) {
    if (!error) {
        return "no exception";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace engine
