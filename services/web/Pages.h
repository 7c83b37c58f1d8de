#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services::web {

// A file of the game's in-app web pages, ready to send.
struct Page {
    std::string contentType;
    std::string body;
};

// The in-app pages ("/ranking_ja.html", "/ranking_en.html", "/privacy_policy.html",
// "/terms_and_conditions.html", "/credit.html") and the style sheet and scripts they share,
// read from `pagesFolder`. Only those names are served, so no request reaches another file;
// a query ("?r=...") is ignored. None for any other path, or when there is no folder. Throws
// std::runtime_error when one of those files can't be read.
std::optional<Page> ServePage(const std::filesystem::path& pagesFolder,
                              std::string_view requestPath);

}  // namespace services::web
