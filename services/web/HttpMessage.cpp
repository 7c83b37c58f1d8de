#include "services/web/HttpMessage.h"

#include <algorithm>

namespace services::web {

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (HeaderNameEquals(key, name)) {
            return value;
        }
    }
    return {};
}

void HttpReply::SetContent(std::string content, std::string type) {
    body = std::move(content);
    contentType = std::move(type);
}

void HttpReply::SetHeader(std::string_view name, std::string value) {
    std::erase_if(headers, [&](const auto& header) { return HeaderNameEquals(header.first, name); });
    headers.emplace_back(std::string(name), std::move(value));
}

bool HttpReply::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return HeaderNameEquals(header.first, name); });
}

}  // namespace services::web
