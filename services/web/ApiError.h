#pragma once

#include <stdexcept>
#include <string>

namespace services::web {

// A request the service refuses: the HTTP status and the message of the JSON error reply.
// Raised before anything is written, or inside a transaction that then rolls back, so a
// refused request changes nothing.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int Status() const { return status_; }

private:
    int status_;
};

}  // namespace services::web
