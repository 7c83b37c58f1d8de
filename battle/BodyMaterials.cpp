/*
 * Changes a character's body material to one offered by a JSON list. Apply reads and parses the
 * list, lets Pick turn the object name and index into a resource path, then loads that material
 * and places it on the renderer. The renderer is touched last, after each lookup has succeeded.
 */
#include "battle/BodyMaterials.h"

#include "battle/Character2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

std::optional<std::string> BodyMaterials::Pick(const engine::Json& document,
                                               const std::string& objectName, int index) {
    const auto list = document.find("dataList");
    if (list == document.end() || !list->is_array()) {
        return std::nullopt;
    }
    for (const engine::Json& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        const auto model = entry.find("modelName");
        // The match is by substring and the first hit wins: an object named "KaeruBlue" takes a
        // "Kaeru" entry if that one stands before its own.
        if (model == entry.end() || !model->is_string() ||
            objectName.find(model->get<std::string>()) == std::string::npos) {
            continue;
        }
        const auto materials = entry.find("materials");
        // Once a model matches, a bad index ends the search instead of trying later entries. With
        // three materials, 0 to 2 are valid and 3 or -1 gives none.
        if (materials == entry.end() || !materials->is_array() || index < 0 ||
            static_cast<std::size_t>(index) >= materials->size()) {
            return std::nullopt;
        }
        const engine::Json& picked = (*materials)[static_cast<std::size_t>(index)];
        return picked.is_string() ? std::optional(picked.get<std::string>()) : std::nullopt;
    }
    return std::nullopt;
}

bool BodyMaterials::Apply(Character2& chara, int index) {
    if (chara.charaMaterials.empty()) {
        return false;
    }
    const auto text = engine::Resources::ReadText(chara.charaMaterials, ".json");
    if (!text) {
        engine::Debug::LogWarning("!! no material list '{0}'", chara.charaMaterials);
        return false;
    }
    // With exceptions switched off, malformed text yields a discarded value, in which Pick finds
    // no dataList, so it ends in the warning below.
    const engine::Json document = engine::Json::parse(*text, nullptr, false);
    const auto path = Pick(document, chara.GetGameObject().Name(), index);
    if (!path) {
        engine::Debug::LogWarning("!! material {0} is not offered for '{1}'", index,
                                  chara.GetGameObject().Name());
        return false;
    }
    engine::GameObject* body = chara.bodyRenderer.Get();
    engine::Renderer* renderer = body ? body->GetComponent<engine::Renderer>() : nullptr;
    auto material = engine::Resources::Load<engine::Material>(*path);
    if (!renderer || !material) {
        return false;
    }
    // front() needs an existing element, so an empty list gets its first slot here. Otherwise only
    // slot 0 changes and the other slots keep their materials.
    if (renderer->materials.empty()) {
        renderer->materials.push_back(material);
    } else {
        renderer->materials.front() = material;
    }
    return true;
}

}  // namespace game
