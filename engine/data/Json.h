#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

// Why a text or a value could not be read: where (a member path such as "player.money" or
// "arr[2].id", empty for the whole text) and what went wrong.
struct JsonError {
    std::string path;
    std::string message;

    std::string ToString() const { return path.empty() ? message : path + ": " + message; }
};

// A value, or the reason there is none. Reading `Value` of an error throws std::logic_error
// with the error text, so a forgotten check fails loudly instead of reading garbage.
template <class T>
class JsonResult {
public:
    JsonResult(T value) : state_(std::move(value)) {}
    JsonResult(JsonError error) : state_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return Checked(); }
    const T& Value() const& { return const_cast<JsonResult*>(this)->Checked(); }
    T&& Value() && { return std::move(Checked()); }
    // Only meaningful when !Ok(); an empty error otherwise.
    JsonError Error() const { return Ok() ? JsonError{} : std::get<JsonError>(state_); }

private:
    T& Checked() {
        if (!Ok())
            throw std::logic_error("JSON value missing: " + std::get<JsonError>(state_).ToString());
        return std::get<T>(state_);
    }

    std::variant<T, JsonError> state_;
};

// Parses JSON text; malformed text gives an error naming the place, never an exception.
JsonResult<nlohmann::json> ParseJson(std::string_view text);

// Compact JSON text. Invalid UTF-8 in strings is replaced rather than thrown on; numbers that
// JSON cannot hold (NaN, infinities) are written as null.
std::string DumpJson(const nlohmann::json& value);

}  // namespace engine
