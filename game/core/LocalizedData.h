#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct LocalizedItem {
    std::string key;
    std::string ja;
    std::string en;
};

// The text table: a document {"kind": "localizedData", "dataList": [{"key", "ja", "en"}, ...]}
// under the resources ("ScriptableObjects/LocalizedData").
class LocalizedData {
public:
    static constexpr const char* kKind = "localizedData";

    // None when the file is missing or not a text table; a malformed table is logged and
    // gives none too, so a broken file never yields a half-read table.
    static std::shared_ptr<LocalizedData> FromResource(const std::string& path);
    // Throws std::invalid_argument naming what is wrong.
    static std::shared_ptr<LocalizedData> FromJson(const nlohmann::json& document,
                                                   std::string path = {});

    const std::string& ResourcePath() const { return path_; }

    std::vector<LocalizedItem> dataList;

private:
    std::string path_;
};

}  // namespace game
