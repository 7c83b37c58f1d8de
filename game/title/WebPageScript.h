#pragma once

#include <string>
#include <string_view>

namespace game {

// `text` written as the inside of a quoted script string, single or double quotes alike: as a
// JSON string (quotes, backslashes and control characters escaped, bytes that are not UTF-8
// replaced), with "'", "<", ">", "&" and the line terminators U+2028 and U+2029 escaped as
// well, so no value can end the string, the statement or a <script> element around it.
std::string EscapeScriptString(std::string_view text);

// `format` with "{0}" and "{1}" replaced by the escaped values.
std::string FormatPageScript(std::string_view format, std::string_view first,
                             std::string_view second);

}  // namespace game
