#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put };

// Why a request produced no ordinary reply. `None` covers every reply that arrived, whatever
// its status; the others leave the status at 0, except `FileNotFound` (404).
enum class HttpError {
    None,
    BadUrl,            // the URL could not be read; nothing was sent
    ConnectionFailed,  // no connection (refused, unreachable, name not resolved)
    TimedOut,          // no complete reply within the time-out
    Transfer,          // the connection broke while sending or reading
    FileNotFound,      // file mode: the file is missing or unreadable
    Cancelled,         // the client was shut down or cancelled before the reply came
    TooLarge,          // the reply's body was longer than the request allows; not read on
};

std::string_view ToString(HttpError error);

struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};

// Header names compare without regard to case, as HTTP wants; one value per name.
using HttpHeaders = std::map<std::string, std::string, CaseInsensitiveLess>;

// Ordered name/value pairs of a URL-encoded form.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // Absolute: "http://host[:port]/path?query", "https://...", or "file:///path".
    std::string url;
    HttpHeaders headers;
    // Post: sent URL-encoded as application/x-www-form-urlencoded.
    FormFields form;
    // Put: sent as is, with `contentType` (the "Content-Type" header wins when both are set).
    std::string body;
    std::string contentType = "application/octet-stream";
    // The whole exchange, connecting to the last byte of the reply, gets this long; the game
    // uses 10.
    int timeoutSeconds = 10;
    // A reply body longer than this fails with HttpError::TooLarge, and no more of it is read.
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;

    static constexpr std::size_t kDefaultMaxReplyBytes = 64 * 1024 * 1024;
};

struct HttpResponse {
    int status = 0;  // 0 when no reply arrived
    bool networkError = false;
    HttpError error = HttpError::None;
    std::string errorText;  // human-readable cause when `error` is not None
    std::string body;
    HttpHeaders headers;

    // The header's value, or empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

}  // namespace engine
