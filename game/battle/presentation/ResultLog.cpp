/*
 * Adds a row per bout by cloning a hidden template and filling its named parts for both sides.
 * `rows` keeps the references oldest first, which lets AddResult drop from the front.
 */
#include "game/battle/presentation/ResultLog.h"

#include "game/battle/character/Character2.h"
#include "game/core/GameConstants.h"
#include "game/core/ObjectReferences.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace game {
namespace {

// No character, or a banzuke value without an entry in the table, gives an empty name.
std::string BanzukeName(const Character2* chara) {
    if (!chara) {
        return {};
    }
    const auto found =
        GameConstants::banzukeNames.find(static_cast<BanzukeRank>(chara->banzuke.Value()));
    return found == GameConstants::banzukeNames.end() ? std::string() : found->second;
}

}  // namespace

void ResultLog::Awake() {
    if (ObjectReferences* row = resultRowBase.Get()) {
        row->GetGameObject().SetActive(false);
    }
}

void ResultLog::AddResult(const Character2* chara1, const Character2* chara2, bool chara1Won) {
    ObjectReferences* base = resultRowBase.Get();
    if (!base) {
        throw std::logic_error("ResultLog: no row template");
    }
    engine::GameObject* content = scrollContent.Get();
    engine::GameObject* row = engine::GameObject::Instantiate(
        base->GetGameObject(), content ? &content->GetTransform() : nullptr);
    // The clone comes from a template that Awake switched off, so the row is switched on here.
    row->SetActive(true);
    // The template is itself an ObjectReferences, so its clone has one to dereference.
    auto& parts = *row->GetComponent<ObjectReferences>();
    auto label = [&parts, this](const std::string& name, const Character2* chara,
                                const std::string& text) {
        if (engine::Text* t = parts.TakeComponent<engine::Text>(name)) {
            t->SetText(text);
            t->color = chara && chara->IsOwnCharacter() ? ownColor : othersColor;
        }
    };
    auto side = [&](const char* nameLabel, const char* banzukeLabel, const char* markName,
                    const Character2* chara, bool won) {
        label(nameLabel, chara, chara ? chara->Nickname() : std::string());
        label(banzukeLabel, chara, BanzukeName(chara));
        if (engine::Image* mark = parts.TakeComponent<engine::Image>(markName)) {
            mark->sprite = won ? winMark : loseMark;
        }
    };
    side("Label Chara1", "Label Chara1 Banzuke", "Result Mark1", chara1, chara1Won);
    // One flag settles both marks, so there is no draw: when chara1Won is false, this side gets
    // winMark.
    side("Label Chara2", "Label Chara2 Banzuke", "Result Mark2", chara2, !chara1Won);

    rows.emplace_back(row);
    // With the limit at 15, the 16th row pushes out the first. A row already destroyed elsewhere
    // is just taken off the list.
    while (rows.size() > kMaxRows) {
        if (engine::GameObject* oldest = rows.front().Get()) {
            oldest->Destroy();
        }
        rows.pop_front();
    }
}

}  // namespace game
