#pragma once

#include "engine/render/Material.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// The properties an effect hands to its shader: one sheet per shader name, kept for the
// layer's life so values set in one frame are still there in the next.
class PropertySheets {
public:
    Material& Get(const std::string& shaderName);
    std::size_t Count() const { return sheets_.size(); }

private:
    std::map<std::string, std::unique_ptr<Material>> sheets_;
};

}  // namespace engine
