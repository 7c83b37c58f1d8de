#pragma once

#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// Each model's body materials, chosen by index on the title screen. A document under the
// resources: {"kind": "characterMaterials", "dataList": [{"modelName": "Kaeru", "materials":
// ["Materials/Chara/Kaeru_0", ...]}, ...]}.
class CharacterMaterials {
public:
    struct CharacterMaterial {
        std::string modelName;
        std::vector<std::shared_ptr<engine::Material>> materials;
    };

    // None when absent or malformed (logged).
    static std::shared_ptr<CharacterMaterials> FromResource(const std::string& path);
    const std::string& ResourcePath() const { return path_; }

    std::vector<CharacterMaterial> dataList;

    // The first entry whose model name is part of `objectName`; none when no entry is.
    const CharacterMaterial* EntryFor(const std::string& objectName) const;
    // That entry's material at `index`; none without an entry or outside its list.
    std::shared_ptr<engine::Material> MaterialFor(const std::string& objectName, int index) const;

private:
    std::string path_;
};

}  // namespace game
