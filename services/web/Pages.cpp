#include "services/web/Pages.h"

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace services::web {
namespace {

struct PageFile {
    std::string_view name;
    std::string_view contentType;
};

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::array<PageFile, 8> kPageFiles{{
    {"ranking_ja.html", kHtml},
    {"ranking_en.html", kHtml},
    {"privacy_policy.html", kHtml},
    {"terms_and_conditions.html", kHtml},
    {"credit.html", kHtml},
    {"pages.css", "text/css; charset=utf-8"},
    {"pages.js", "text/javascript; charset=utf-8"},
    {"ranking.js", "text/javascript; charset=utf-8"},
}};

}  // namespace

std::optional<Page> ServePage(const std::filesystem::path& pagesFolder,
                              std::string_view requestPath) {
    if (pagesFolder.empty()) {
        return std::nullopt;
    }
    const std::string_view path = requestPath.substr(0, requestPath.find_first_of("?#"));
    for (const PageFile& file : kPageFiles) {
        if (path.size() != file.name.size() + 1 || path.front() != '/' ||
            path.substr(1) != file.name) {
            continue;
        }
        const std::filesystem::path where = pagesFolder / file.name;
        std::ifstream in(where, std::ios::binary);
        std::ostringstream body;
        if (!in || !(body << in.rdbuf())) {
            throw std::runtime_error("cannot read page " + where.string());
        }
        return Page{std::string(file.contentType), std::move(body).str()};
    }
    return std::nullopt;
}

}  // namespace services::web
