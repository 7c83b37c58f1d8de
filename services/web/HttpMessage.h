#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services::web {

// Header names compare without regard to case; repeated headers keep every value, in order.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the server core read it, whole and within its limits.
struct HttpRequest {
    std::string method;  // as sent: "GET", "POST", ...
    std::string path;    // percent-decoded, without the query
    std::string query;   // raw, after the '?'; empty when none
    HeaderList headers;
    std::string body;
    std::string remoteAddress;

    // The first value of the header, or empty when absent.
    std::string Header(std::string_view name) const;
};

// What the handler answers. A reply with no body and a 204 status carries no content type.
struct HttpReply {
    int status = 200;
    HeaderList headers;
    std::string contentType;
    std::string body;

    void SetContent(std::string content, std::string type);
    // Replaces every value of the header with this one.
    void SetHeader(std::string_view name, std::string value);
    bool HasHeader(std::string_view name) const;
};

bool HeaderNameEquals(std::string_view a, std::string_view b);

}  // namespace services::web
