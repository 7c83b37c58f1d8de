#pragma once

#include "engine/render/Sprite.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Sprites by the names images and sprite renderers give, each looked up once (a name with no
// picture stays none, without asking the disk again every frame).
class SpriteCache {
public:
    std::shared_ptr<Sprite> Named(const std::string& name) {
        if (name.empty()) {
            return nullptr;
        }
        auto it = sprites_.find(name);
        if (it == sprites_.end()) {
            it = sprites_.emplace(name, Sprite::FromResource(name)).first;
        }
        return it->second;
    }

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
