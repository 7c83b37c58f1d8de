/*
 * Makes a shader's Material on first request, then returns that same object afterwards.
 */
#include "engine/postfx/PropertySheets.h"

namespace engine {

Material& PropertySheets::Get(const std::string& shaderName) {
    auto& sheet = sheets_[shaderName];
    if (!sheet) {
        sheet = std::make_unique<Material>(shaderName);
    }
    return *sheet;
}

}  // namespace engine
