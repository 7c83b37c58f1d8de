#pragma once

#include <string>
#include <string_view>

namespace services::web {

// Outside text made safe for one log line: every byte outside printable ASCII, and the
// backslash itself, is written as "\xNN", so a request can't forge lines or move the terminal.
std::string EscapeForLog(std::string_view text);

}  // namespace services::web
