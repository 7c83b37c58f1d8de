/*
 * Keeps a process-wide map from names to textures and falls back to picture resources for names it
 * does not hold.
 */
#include "engine/render/NamedTextures.h"

#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Texture>>& Registry() {
    static std::map<std::string, std::shared_ptr<Texture>> registry;
    return registry;
}

}  // namespace

// Replaces an earlier texture of that name and shares ownership until it is unregistered, replaced
// or cleared.
void NamedTextures::Register(const std::string& name, std::shared_ptr<Texture> texture) {
    Registry()[name] = std::move(texture);
}

void NamedTextures::Unregister(const std::string& name) {
    Registry().erase(name);
}

std::shared_ptr<Texture> NamedTextures::Find(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto it = Registry().find(name);
    // A registered name hides a resource of the same path, even when null was registered.
    if (it != Registry().end()) {
        return it->second;
    }
    return Resources::Load<Texture2D>(name);
}

void NamedTextures::Clear() {
    Registry().clear();
}

}  // namespace engine
