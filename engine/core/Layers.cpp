/*
 * Keeps one process-wide table of layer names and converts between names, indices and bit masks.
 * SetName edits the table the lookups scan, so a rename affects later lookups, while masks already
 * computed keep their bits.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        // Slots not assigned here, such as 3 and 6, stay empty, which marks a layer as unnamed.
        std::array<std::string, Layers::kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        // The empty check keeps a lookup of "" from matching unnamed slot 3; among duplicate names
        // the lowest index wins.
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) {
        return {};
    }
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0..31");
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // "Default" and "UI" give 1 | 32 = 33.
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

}  // namespace engine
