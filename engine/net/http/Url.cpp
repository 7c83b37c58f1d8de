/*
 * Takes URLs apart for sending and does the percent-encoding for URLs and forms. Parsing works on
 * views into the caller's text and copies each piece into the result once it has been checked; the
 * first problem found ends it with a reason. File URLs branch off early and are percent-decoded,
 * while the target of an http or https URL keeps its escapes as written.
 */
#include "engine/net/http/Url.h"

#include <charconv>

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Lets each check in ParseUrl give its reason and its empty result in one return; a caller that
// passed no `whyNot` just gets the empty result.
std::optional<ParsedUrl> Fail(std::string* whyNot, std::string reason) {
    if (whyNot != nullptr) {
        *whyNot = std::move(reason);
    }
    return std::nullopt;
}

// The target goes onto the request line, where a space or line break would be read as the end of a
// part.
bool HasUnsafeByte(std::string_view text) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string ParsedUrl::Origin() const {
    bool v6 = host.find(':') != std::string::npos;
    std::string origin = scheme + "://";
    origin += v6 ? "[" + host + "]" : host;
    origin += ":" + std::to_string(port);
    return origin;
}

std::optional<ParsedUrl> ParseUrl(std::string_view url, std::string* whyNot) {
    constexpr std::string_view kFile = "file://";
    ParsedUrl parsed;
    // This branch comes before the byte check below, so file paths may contain spaces and
    // non-ASCII bytes.
    if (url.substr(0, kFile.size()) == kFile) {
        std::string_view path = url.substr(kFile.size());
        if (path.substr(0, 10) == "localhost/") {
            path.remove_prefix(9);
        }
        if (path.empty()) {
            return Fail(whyNot, "file URL without a path");
        }
        parsed.scheme = "file";
        // A plus sign is an ordinary character in a path, so it is not turned into a space. The
        // NUL check has to follow the decoding, because "%00" only becomes a NUL byte here.
        parsed.filePath = UrlDecode(path, false);
        if (parsed.filePath.find('\0') != std::string::npos) {
            return Fail(whyNot, "file URL with a NUL byte");
        }
        return parsed;
    }

    if (url.empty()) {
        return Fail(whyNot, "empty URL");
    }
    if (HasUnsafeByte(url)) {
        return Fail(whyNot, "URL contains spaces, control characters or non-ASCII bytes");
    }
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return Fail(whyNot, "URL has no scheme");
    }
    std::string_view scheme = url.substr(0, schemeEnd);
    if (scheme == "http") {
        parsed.port = 80;
    } else if (scheme == "https") {
        parsed.port = 443;
    } else {
        return Fail(whyNot, "unsupported URL scheme");
    }
    parsed.scheme = std::string(scheme);

    std::string_view rest = url.substr(schemeEnd + 3);
    auto authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // The fragment is meant for the client and is not part of a request.
    if (auto hash = target.find('#'); hash != std::string_view::npos) {
        target = target.substr(0, hash);
    }
    if (authority.find('@') != std::string_view::npos) {
        return Fail(whyNot, "URL with user information is not supported");
    }

    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return Fail(whyNot, "unterminated IPv6 address in URL");
        }
        // For "[::1]:8080" the bracket closes at index 4, so the host is the three characters
        // "::1" and ":8080" is left over for the port.
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return Fail(whyNot, "junk after IPv6 address in URL");
            }
            port = after.substr(1);
            if (port.empty()) {
                return Fail(whyNot, "empty port in URL");
            }
        }
    } else {
        auto colon = authority.find(':');
        // Without a colon this takes the whole authority. An unbracketed "::1" yields an empty
        // host and is refused below.
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) {
                return Fail(whyNot, "empty port in URL");
            }
        }
    }
    if (host.empty()) {
        return Fail(whyNot, "URL has no host");
    }
    // An empty port means that none was named, as "host:" was refused above; the scheme's default
    // then stays.
    if (!port.empty()) {
        int value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is no digit, so the end check is what
        // refuses "80a"; the range check refuses 0 and 70000.
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            return Fail(whyNot, "bad port in URL");
        }
        parsed.port = value;
    }
    parsed.host = std::string(host);
    if (target.empty()) {
        parsed.target = "/";
    } else if (target.front() == '?') {
        parsed.target = "/" + std::string(target);
    } else {
        parsed.target = std::string(target);
    }
    return parsed;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The bytes must be unsigned, or those from 0x80 up could index `kHex` with a negative number.
    // As an example, "/" is 0x2F and becomes "%2F".
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

// Decodes in a single pass and never rereads its output: "%2B" gives a plus sign, not a space, and
// "%2541" gives "%41", not "A". An escape cut off by the end of the text, such as "%4", is copied
// unchanged.
std::string UrlDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsSpace) {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // After the first pair `out` holds at least "=", so this test separates pairs correctly
        // even when a key and its value are both empty.
        if (!out.empty()) {
            out += '&';
        }
        out += UrlEncode(key);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

}  // namespace engine
