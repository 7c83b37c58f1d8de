#pragma once

#include <stdexcept>

namespace engine {

// Raised by `Timeout` when no value came in time.
class TimeoutError : public std::runtime_error {
public:
    TimeoutError() : std::runtime_error("The stream timed out.") {}
};

// Raised by `First` (and awaiting a stream's next value) when the stream completed empty.
class EmptySequenceError : public std::runtime_error {
public:
    EmptySequenceError() : std::runtime_error("The stream completed without a value.") {}
};

}  // namespace engine
