#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named physics layers and the symmetric matrix of which layers touch. Layer 0 is
// "Default"; the other slots are unnamed until the game names them. Every pair of layers
// touches until the matrix says otherwise.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    // Names a slot; an empty name frees it. Throws std::out_of_range for a slot outside 0..31.
    void SetName(int layer, std::string name);
    const std::string& Name(int layer) const;

    // The slot of a name, or -1 when no slot carries it.
    int IndexOf(std::string_view name) const;
    // The bits of the named layers; unknown names add nothing.
    std::uint32_t Mask(std::initializer_list<std::string_view> names) const;
    static std::uint32_t MaskOf(int layer);

    void SetCollision(int a, int b, bool collide);
    bool Collides(int a, int b) const;

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
};

}  // namespace engine
