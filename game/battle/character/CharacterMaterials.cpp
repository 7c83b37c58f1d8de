/*
 * Turns a JSON document into lists of loaded materials, one list per model name, and answers which
 * material an object gets. Loading takes all or nothing: a bad entry or a single missing material
 * drops the whole document. A lookup finds the first entry that fits the object's name and then
 * picks from its list by index.
 */
#include "game/battle/character/CharacterMaterials.h"

#include "engine/core/Resources.h"
#include "engine/data/Log.h"

#include <nlohmann/json.hpp>

namespace game {

std::shared_ptr<CharacterMaterials> CharacterMaterials::FromResource(const std::string& path) {
    auto text = engine::Resources::ReadText(path, ".json");
    if (!text) {
        return nullptr;
    }
    // With exceptions turned off, broken text parses to a discarded value, which then fails the
    // is_object test.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || doc.value("kind", "") != "characterMaterials" ||
        !doc.contains("dataList") || !doc["dataList"].is_array()) {
        engine::Debug::LogError("!! not a character materials document : {0}", path);
        return nullptr;
    }
    auto out = std::make_shared<CharacterMaterials>();
    out->path_ = path;
    for (const auto& entry : doc["dataList"]) {
        if (!entry.is_object() || !entry.contains("modelName") || !entry["modelName"].is_string()) {
            engine::Debug::LogError("!! character materials entry without a model name : {0}",
                                    path);
            return nullptr;
        }
        CharacterMaterial item;
        item.modelName = entry["modelName"].get<std::string>();
        // An entry without "materials" is kept with an empty list, so MaterialFor gives none for
        // it whatever the index.
        for (const auto& m : entry.value("materials", nlohmann::json::array())) {
            auto material = m.is_string() ? engine::Resources::Load<engine::Material>(
                                                m.get<std::string>())
                                          : nullptr;
            // Skipping a missing material would move those after it to a lower index, so the load
            // fails instead.
            if (!material) {
                engine::Debug::LogError("!! character material missing : {0} : {1}", path,
                                        m.dump());
                return nullptr;
            }
            item.materials.push_back(std::move(material));
        }
        out->dataList.push_back(std::move(item));
    }
    return out;
}

const CharacterMaterials::CharacterMaterial* CharacterMaterials::EntryFor(
    const std::string& objectName) const {
    for (const auto& entry : dataList) {
        // An empty name would be found in any object name, so it is passed over. List order
        // decides between several fits: with "Kaeru" before "Kaeru2", an object "Kaeru2_body" gets
        // the entry "Kaeru".
        if (!entry.modelName.empty() && objectName.find(entry.modelName) != std::string::npos) {
            return &entry;
        }
    }
    return nullptr;
}

std::shared_ptr<engine::Material> CharacterMaterials::MaterialFor(const std::string& objectName,
                                                                  int index) const {
    const CharacterMaterial* entry = EntryFor(objectName);
    // With three materials the index runs from 0 to 2. The sign is tested before the cast, which
    // would turn -1 into a huge number.
    if (!entry || index < 0 || static_cast<std::size_t>(index) >= entry->materials.size()) {
        return nullptr;
    }
    return entry->materials[static_cast<std::size_t>(index)];
}

}  // namespace game
