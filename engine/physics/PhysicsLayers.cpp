/*
 * Holds layer names in one array and the collision matrix in another, one 32-bit row per layer,
 * where bit b of row a says that a and b touch. SetName, Name and SetCollision throw on a slot
 * outside the range, while MaskOf and Collides answer 0 or false.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {
namespace {

void CheckLayer(int layer) {
    if (layer < 0 || layer >= PhysicsLayers::kCount) {
        throw std::out_of_range(fmt::format("physics layer {0} is outside 0..31", layer));
    }
}

}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    matrix_.fill(0xFFFFFFFFu);
}

void PhysicsLayers::SetName(int layer, std::string name) {
    CheckLayer(layer);
    names_[layer] = std::move(name);
}

const std::string& PhysicsLayers::Name(int layer) const {
    CheckLayer(layer);
    return names_[layer];
}

int PhysicsLayers::IndexOf(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kCount; ++i) {
        if (names_[i] == name) {
            return i;
        }
    }
    return -1;
}

// Names in slots 0 and 3 give 1 | 8 = 9; a repeated name sets the same bit again.
std::uint32_t PhysicsLayers::Mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = IndexOf(name);
        if (layer >= 0) {
            mask |= MaskOf(layer);
        }
    }
    return mask;
}

std::uint32_t PhysicsLayers::MaskOf(int layer) {
    if (layer < 0 || layer >= kCount) {
        return 0;
    }
    return 1u << static_cast<unsigned>(layer);
}

void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    CheckLayer(a);
    CheckLayer(b);
    // Both rows are written so the matrix stays symmetric, which lets Collides read row a alone.
    if (collide) {
        matrix_[a] |= MaskOf(b);
        matrix_[b] |= MaskOf(a);
    } else {
        matrix_[a] &= ~MaskOf(b);
        matrix_[b] &= ~MaskOf(a);
    }
}

bool PhysicsLayers::Collides(int a, int b) const {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) {
        return false;
    }
    return (matrix_[a] & MaskOf(b)) != 0;
}

}  // namespace engine
