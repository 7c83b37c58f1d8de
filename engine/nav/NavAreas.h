#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every area of a mask.
inline constexpr std::uint32_t kAllNavAreas = 0xFFFFFFFFu;

// Named navigation areas. "Walkable" is area 0 and "Not Walkable" area 1; geometry marked
// "Not Walkable" never becomes surface. Up to 16 areas, each with a path cost factor.
class NavAreas {
public:
    static constexpr int kMaxAreas = 16;
    static constexpr int kWalkable = 0;
    static constexpr int kNotWalkable = 1;

    NavAreas();

    // Adds an area and returns its index. Throws std::invalid_argument for an empty or repeated
    // name, a cost below 1 or when all 16 areas are taken.
    int Add(std::string name, float cost = 1.0f);

    // The index of a name, or -1 when there is none.
    int IndexOf(std::string_view name) const;
    // 1 shifted by the area's index; 0 for an unknown name (never an undefined shift).
    std::uint32_t MaskOf(std::string_view name) const;
    static std::uint32_t MaskOfIndex(int index);

    int Count() const { return static_cast<int>(names_.size()); }
    const std::string& Name(int index) const { return names_.at(static_cast<std::size_t>(index)); }
    float Cost(int index) const { return costs_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::string> names_;
    std::vector<float> costs_;
};

}  // namespace engine
