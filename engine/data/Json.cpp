/*
 * Turns the JSON library's parse exceptions into JsonError values and supplies the plain functions
 * behind the record templates: member names cut from macro text, member paths and mismatch
 * messages.
 */
#include "engine/data/Json.h"

#include "engine/data/JsonRecord.h"

#include <cctype>

namespace engine {

JsonResult<nlohmann::json> ParseJson(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return JsonError{"", e.what()};
    }
}

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace json_detail {

std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    std::string current;
    for (char c : list) {
        if (c == ',') {
            names.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            current.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            current.push_back(c);
        }
    }
    // An empty list gives no names, while any comma guarantees a name on both sides of it: "a, b"
    // gives "a" and "b", and "a," gives "a" and an empty name.
    if (!current.empty() || !names.empty())
        names.push_back(std::move(current));
    return names;
}

std::vector<std::string> JoinNames(const std::vector<std::string>& base, std::string_view list) {
    std::vector<std::string> names = base;
    for (auto& name : SplitNames(list))
        names.push_back(std::move(name));
    return names;
}

std::string MemberPath(const std::string& parent, std::string_view member) {
    return parent.empty() ? std::string(member) : parent + "." + std::string(member);
}

JsonError Mismatch(const std::string& path, std::string_view expected, const nlohmann::json& got) {
    return JsonError{path, "expected " + std::string(expected) + ", got " + got.type_name()};
}

}  // namespace json_detail
}  // namespace engine
