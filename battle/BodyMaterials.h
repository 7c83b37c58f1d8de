#pragma once

#include "engine/core/FieldCodec.h"

#include <optional>
#include <string>

namespace game {

class Character2;

// The body colours a character model offers: a material-list document
//   {"dataList": [{"modelName": "Kaeru", "materials": ["Materials/Kaeru0", ...]}, ...]}
// in which a character takes the first entry whose model name is part of its object's name.
class BodyMaterials {
public:
    // The material path at `index` of the entry for `objectName`; none when there is no such
    // entry or the index lies outside its list (a peer's index is never trusted).
    static std::optional<std::string> Pick(const engine::Json& document,
                                           const std::string& objectName, int index);
    // Puts the picked material in the first slot of the character's body renderer. False, with
    // nothing changed, when nothing could be picked.
    static bool Apply(Character2& chara, int index);
};

}  // namespace game
