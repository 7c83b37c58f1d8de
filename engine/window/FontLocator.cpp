/*
 * Tries the font sources in turn and returns the first path that is an existing regular file; the
 * file's contents are not examined.
 */
#include "engine/window/FontLocator.h"

#include "engine/core/Application.h"
#include "engine/data/Log.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
    std::error_code error;
    return !p.empty() && std::filesystem::is_regular_file(p, error);
}

}  // namespace

std::optional<std::filesystem::path> FontLocator::AskFontconfig() {
    // A fixed command line: nothing from outside the program reaches the shell.
    std::FILE* pipe = ::popen("fc-match -f '%{file}' 'IPAGothic:lang=ja' 2>/dev/null", "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 256> buffer{};
    // Reads up to 255 characters a round, so a longer path is joined from several.
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        out += buffer.data();
    }
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    // The shell starts even when fc-match is not installed; the output is then empty and is turned
    // down here.
    if (!IsFile(out)) {
        return std::nullopt;
    }
    return std::filesystem::path(out);
}

std::optional<std::filesystem::path> FontLocator::Find(const std::string& configured) {
    if (!configured.empty()) {
        if (IsFile(configured)) {
            return std::filesystem::path(configured);
        }
        Debug::LogWarning("font file {0} not found; looking for {1}", configured, kFamily);
    }
    // The null test must come first, as a path can't be built from a null pointer.
    if (const char* env = Application::Environment(kFontVariable); env && IsFile(env)) {
        return std::filesystem::path(env);
    }
    if (auto found = AskFontconfig()) {
        return found;
    }
    for (const char* known : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                              "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"}) {
        if (IsFile(known)) {
            return std::filesystem::path(known);
        }
    }
    return std::nullopt;
}

}  // namespace engine
