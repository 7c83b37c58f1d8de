/*
 * Gives HTTP errors their display text and makes header lookup ignore letter case: the ordering
 * defined here is what both header lookups on a response go through.
 */
#include "engine/net/http/HttpTypes.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string_view ToString(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::BadUrl:
            return "bad url";
        case HttpError::ConnectionFailed:
            return "connection failed";
        case HttpError::TimedOut:
            return "timed out";
        case HttpError::Transfer:
            return "transfer failed";
        case HttpError::FileNotFound:
            return "file not found";
        case HttpError::Cancelled:
            return "cancelled";
        case HttpError::TooLarge:
            return "reply too large";
    }
    return "unknown";
}

// Names that differ only in case are equivalent as keys, so "ETag" and "etag" share one entry. The
// casts matter because std::tolower is undefined for negative char values.
bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string HttpResponse::Header(std::string_view name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// Tells a header sent with an empty value from an absent one, which Header() reports alike.
bool HttpResponse::HasHeader(std::string_view name) const {
    return headers.find(name) != headers.end();
}

}  // namespace engine
