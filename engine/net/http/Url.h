#pragma once

#include "engine/net/http/HttpTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An absolute URL taken apart for sending. File URLs carry only `filePath`.
struct ParsedUrl {
    std::string scheme;  // "http", "https" or "file"
    std::string host;    // without brackets for IPv6 literals
    int port = 0;        // the scheme's default when the URL names none
    std::string target;  // path and query as sent on the request line, at least "/"
    std::string filePath;

    bool IsFile() const { return scheme == "file"; }
    // "scheme://host:port", brackets around IPv6 literals.
    std::string Origin() const;
};

// Parses an absolute http, https or file URL. On failure returns nothing and says why in
// `whyNot`. Control characters, spaces and non-ASCII bytes are refused rather than sent.
std::optional<ParsedUrl> ParseUrl(std::string_view url, std::string* whyNot = nullptr);

// Percent-encodes every byte but the unreserved ones (letters, digits, "-", ".", "_", "~").
std::string UrlEncode(std::string_view text);

// Reverses UrlEncode, and form encoding when `plusIsSpace`; malformed escapes stay as written.
std::string UrlDecode(std::string_view text, bool plusIsSpace = true);

// "key=value" pairs, both sides URL-encoded, joined by "&".
std::string EncodeForm(const FormFields& fields);

}  // namespace engine
