#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// Where the web service is and the fixed value every genuine client sends with
// "players/auth". Both come from the settings file and the command line, never from code.
// An empty base address means "run the reference service here" (see EmbeddedWebService).
struct WebSettings {
    // Without a trailing slash; "file://..." reads canned replies from a folder.
    std::string baseUrl;
    std::string magic;
    // The game's web site with the in-app pages (scheme and host, no trailing slash); empty
    // means the web service's own address, which serves them too.
    std::string siteUrl;
    // A reply of the service longer than this is a failed reply, read no further.
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
    // Longest nickname the service takes, in characters.
    int maxNicknameLength = kDefaultMaxNicknameLength;

    static constexpr std::size_t kDefaultMaxReplyBytes = 1024 * 1024;
    static constexpr int kDefaultMaxNicknameLength = 20;

    // The web site's address as the pages are opened from.
    const std::string& Site() const { return siteUrl.empty() ? baseUrl : siteUrl; }

    // The settings file: "web.json" in the application's config folder, a JSON object with
    // the members "baseUrl", "magic", "siteUrl", "maxReplyBytes" and "maxNicknameLength"
    // (others are left for other readers).
    static std::filesystem::path DefaultFile();

    // Reads `file` when it exists, then takes "--web-url URL", "--web-magic VALUE" and
    // "--web-site-url URL" out of `args` (so the rest can go to another reader), the command
    // line winning. A trailing slash of either address is dropped. Throws std::runtime_error
    // on a file that is not such an object and std::invalid_argument on an option without its
    // value.
    static WebSettings Load(const std::filesystem::path& file, std::vector<std::string>& args);
};

}  // namespace game
