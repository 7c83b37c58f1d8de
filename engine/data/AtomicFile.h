#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `contents` so that a crash at any moment leaves either the old file or
// the new one, whole: the text goes to a temporary file in the same folder, is flushed to the
// disk, and is then renamed over the old file. Missing folders are created.
// Returns what failed, or nothing on success; on failure the old file is untouched.
// `beforeRename` runs between the flush and the rename (tests use it to stand for a crash).
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view contents,
                                               const std::function<void()>& beforeRename = {});

// The whole file, or nothing when it does not exist; a file that exists but cannot be read
// sets `error`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

}  // namespace engine
