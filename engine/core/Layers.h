#pragma once

#include <string>
#include <string_view>

namespace engine {

// The 32 object layers by name. Layer 0 is "Default"; the game names its own at start-up.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // A mask with the bit of every named layer set; unknown names add nothing.
    static unsigned GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
