#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Finds the font the window build writes with: one that covers Japanese as well as Latin
// text. A configured file wins; otherwise fontconfig is asked for the IPA Gothic family, and
// the Debian package's own paths are tried last.
class FontLocator {
public:
    static constexpr const char* kFamily = "IPAGothic:lang=ja";
    // The product's environment variable <PRODUCT>_FONT names a font file, overriding the
    // search.
    static constexpr const char* kFontVariable = "FONT";

    // `configured`: a file from the settings (empty for none). None when nothing usable exists.
    static std::optional<std::filesystem::path> Find(const std::string& configured = {});
    // What fontconfig answers for the family; none without fontconfig or a match.
    static std::optional<std::filesystem::path> AskFontconfig();
};

}  // namespace engine
