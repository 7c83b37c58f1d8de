#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture;

// Textures that raw images name: a render texture (a model preview) or any picture made at
// run time, registered under a name. Names not registered are picture resources.
class NamedTextures {
public:
    static void Register(const std::string& name, std::shared_ptr<Texture> texture);
    static void Unregister(const std::string& name);
    // The registered texture, else the picture resource of that path; none when neither.
    static std::shared_ptr<Texture> Find(const std::string& name);
    static void Clear();
};

}  // namespace engine
