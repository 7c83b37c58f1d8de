/*
 * Replaces and reads whole files through POSIX calls and the standard library. A write passes
 * through a temporary file that WriteAndSync fills, and failures up to the rename come back as
 * text, after the temporary has been removed if the write or the rename failed. Reading tells a
 * missing file from an unreadable one by whether `error` is set.
 */
#include "engine/data/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Unique within the process and across processes sharing the folder.
std::filesystem::path TemporaryPath(const std::filesystem::path& path) {
    // The process id tells processes apart and the counter tells calls apart, so two saves of
    // a.json may use a.json.tmp.4321.0 and a.json.tmp.4321.1. The name stays in the target's
    // folder because rename cannot cross file systems.
    static std::atomic<unsigned> counter{0};
    auto name = path.filename().string();
    name += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return path.parent_path() / name;
}

std::optional<std::string> WriteAndSync(const std::filesystem::path& path,
                                        std::string_view contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Describe("cannot create", path, errno);
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // write may take fewer bytes than offered, so the loop moves on by what was taken: 4096 of
        // 10000 leaves 5904. An interrupted call wrote nothing and is simply repeated.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return Describe("cannot write", path, error);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Must come before the rename; otherwise the new name could reach the disk ahead of its data,
    // and a crash would leave an incomplete file.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return Describe("cannot flush", path, error);
    }
    if (::close(fd) != 0)
        return Describe("cannot close", path, errno);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view contents,
                                               const std::function<void()>& beforeRename) {
    // A bare file name has an empty parent path, which can be neither created nor opened.
    const auto folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return "cannot create folder " + folder.string() + ": " + ec.message();

    const auto temporary = TemporaryPath(path);
    if (auto error = WriteAndSync(temporary, contents)) {
        ::unlink(temporary.c_str());
        return error;
    }
    if (beforeRename)
        beforeRename();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Describe("cannot replace", path, error);
    }
    // The rename itself is only durable once the folder's entry is on the disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    // Cleared so that text left by an earlier call is not taken for a failure of this one.
    error.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    // On Linux a folder can be opened for reading and fails only once it is read, so it is caught
    // beforehand.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path.string() + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Describe("cannot open", path, errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of `text`, not of `in`, and so comes back as an empty string
    // rather than as nothing.
    if (in.bad()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return text.str();
}

}  // namespace engine
