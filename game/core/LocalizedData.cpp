/*
 * Reads the text table from a JSON resource and checks its shape on the way. FromResource returns
 * null without a message of its own for a missing file or another kind of document, and logs the
 * std::invalid_argument that FromJson throws for a malformed table.
 */
#include "game/core/LocalizedData.h"

#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace game {

std::shared_ptr<LocalizedData> LocalizedData::FromResource(const std::string& path) {
    auto text = engine::Resources::ReadText(path, ".json");
    if (!text) {
        return nullptr;
    }
    // With exceptions switched off, broken JSON yields a discarded value, which is not an object
    // and so fails the next check.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || document.value("kind", "") != kKind) {
        return nullptr;
    }
    try {
        return FromJson(document, path);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError("The text table '{0}' can't be read: {1}", path, e.what());
        return nullptr;
    }
}

std::shared_ptr<LocalizedData> LocalizedData::FromJson(const nlohmann::json& document,
                                                       std::string path) {
    if (!document.is_object() || document.value("kind", "") != kKind) {
        throw std::invalid_argument("not a text table");
    }
    const auto list = document.find("dataList");
    if (list == document.end() || !list->is_array()) {
        throw std::invalid_argument("'dataList' must be an array");
    }
    auto data = std::make_shared<LocalizedData>();
    data->path_ = std::move(path);
    data->dataList.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        // One bad entry ends the whole load, and the message gives its zero-based index, as in:
        // entry 2 needs a string 'en'.
        auto text = [&](const char* member) {
            const auto it = entry.is_object() ? entry.find(member) : entry.end();
            if (!entry.is_object() || it == entry.end() || !it->is_string()) {
                throw std::invalid_argument("entry " + std::to_string(i) + " needs a string '" +
                                            member + "'");
            }
            return it->get<std::string>();
        };
        // Braced initializers run left to right, so when several members are missing, key is
        // reported first, then ja.
        data->dataList.push_back({text("key"), text("ja"), text("en")});
    }
    return data;
}

}  // namespace game
