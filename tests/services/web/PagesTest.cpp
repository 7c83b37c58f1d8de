// The in-app pages as the reference service serves them, from the files under resources/.
#include "services/web/Pages.h"
#include "services/web/WebService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace services::web {
namespace {

constexpr const char* kMagic = "abcdefghijklmnopqrstuvwxyz012345";
const std::filesystem::path kPages = RINGOUT_PAGES_FOLDER;

// Reads in binary mode, so that pages are compared byte for byte. A file that cannot be opened
// gives an empty string, which is why the caller also checks that the page is not empty.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PagesTest, ServesExactlyThePagesAndWhatTheyUseWhateverTheQuery) {
    // The query and the fragment play no part in the lookup: /ranking_en.html?r=20030514 finds
    // ranking_en.html, and an empty r= does no harm.
    const struct {
        const char* path;
        const char* file;
        const char* type;
    } served[] = {
        {"/ranking_ja.html", "ranking_ja.html", "text/html; charset=utf-8"},
        {"/ranking_en.html?r=20030514", "ranking_en.html", "text/html; charset=utf-8"},
        {"/privacy_policy.html?r=", "privacy_policy.html", "text/html; charset=utf-8"},
        {"/terms_and_conditions.html#top", "terms_and_conditions.html", "text/html; charset=utf-8"},
        {"/credit.html", "credit.html", "text/html; charset=utf-8"},
        {"/pages.css", "pages.css", "text/css; charset=utf-8"},
        {"/pages.js", "pages.js", "text/javascript; charset=utf-8"},
        {"/ranking.js", "ranking.js", "text/javascript; charset=utf-8"},
    };
    for (const auto& c : served) {
        auto page = ServePage(kPages, c.path);
        ASSERT_TRUE(page) << c.path;
        EXPECT_EQ(page->contentType, c.type) << c.path;
        EXPECT_EQ(page->body, FileText(kPages / c.file)) << c.path;
        EXPECT_FALSE(page->body.empty()) << c.path;
    }
    // Near misses count as unknown pages: a missing, doubled or trailing slash, other letter case,
    // and paths that try to leave the folder, plain or percent-encoded. ServePage returns nothing
    // for them and does not throw.
    for (const char* refused :
         {"", "/", "ranking_ja.html", "/ranking_ja.html/", "/RANKING_JA.HTML", "/ranking_fr.html",
          "/pages/ranking_ja.html", "/../web/flags.json", "/..%2fflags.json", "/%2e%2e/flags.json",
          "//ranking_ja.html", "/ranking_ja.html%00", "/players/me"}) {
        EXPECT_FALSE(ServePage(kPages, refused)) << refused;
    }
    EXPECT_FALSE(ServePage({}, "/credit.html")) << "no folder: no pages";
}

TEST(PagesTest, APageMissingFromItsFolderIsAnErrorThatNamesIt) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("ringout-pages-" + std::to_string(::getpid()));
    // The folder exists but stays empty, so /credit.html is a known page whose file is missing.
    // That throws, unlike an unknown path, which just returns nothing.
    std::filesystem::create_directories(folder);
    try {
        ServePage(folder, "/credit.html");
        ADD_FAILURE() << "served a page that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("credit.html"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

// The service serves them beside its API, for GETs that no API path takes.
TEST(PagesTest, TheServiceServesThePagesBesideItsApi) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("ringout-pages-service-" + std::to_string(::getpid()));
    // The service gets a temporary folder of its own, while the pages and the flag catalogue are
    // the real ones. The process id in the folder name keeps runs at the same time apart.
    ServiceConfig config = ServiceConfig::InFolder(folder);
    config.magic = kMagic;
    config.flagCataloguePath = RINGOUT_FLAG_CATALOGUE;
    config.pagesFolder = kPages;
    {
        // The inner scope ends the service before its folder is removed below.
        WebService service(config);
        service.Start();
        httplib::Client client("127.0.0.1", service.Port());
        auto page = client.Get("/ranking_ja.html?r=20030514");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_EQ(page->body, FileText(kPages / "ranking_ja.html"));

        // The answer is 404 and not 405, which the API gives for one of its own paths called with
        // the wrong method: to the API a page is an unknown path.
        auto posted = client.Post("/ranking_ja.html", "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 404) << "pages are only read";
        // By default the flag catalogue lies next to the pages folder, not inside it, so its name
        // must lead nowhere.
        auto other = client.Get("/flags.json");
        ASSERT_TRUE(other);
        EXPECT_EQ(other->status, 404);
        EXPECT_NE(other->body.find("\"error\""), std::string::npos) << "the API's own refusal";
        // A path of the API still reaches the API with pages switched on. Nobody has played on
        // this new service, so the list is empty.
        auto api = client.Get("/ranking/top100");
        ASSERT_TRUE(api);
        EXPECT_EQ(api->status, 200);
        EXPECT_EQ(api->body, R"({"ranking":[]})");
    }
    std::filesystem::remove_all(folder);

    // The parent was just removed, so this folder cannot exist. Validate has to notice that before
    // a service is started with it, not at the first page request.
    config.pagesFolder = folder / "no-such-folder";
    EXPECT_THROW(config.Validate(), std::invalid_argument);
    ServiceConfig parsed;
    ASSERT_TRUE(ParseCommandLine({"--pages", kPages.string()}, parsed));
    EXPECT_EQ(parsed.pagesFolder, kPages);
}

}  // namespace
}  // namespace services::web
