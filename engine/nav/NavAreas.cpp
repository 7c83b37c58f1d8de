/*
 * Keeps area names and costs in two parallel vectors, where a position is the area's index, and
 * turns indices into mask bits.
 */
#include "engine/nav/NavAreas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

NavAreas::NavAreas() {
    // The order matters: these two calls give the indices that kWalkable and kNotWalkable state.
    Add("Walkable");
    Add("Not Walkable");
}

int NavAreas::Add(std::string name, float cost) {
    // All checks come before either vector grows, so a refused area leaves both unchanged.
    if (name.empty()) {
        throw std::invalid_argument("navigation area name is empty");
    }
    if (IndexOf(name) >= 0) {
        throw std::invalid_argument(fmt::format("navigation area \"{0}\" exists already", name));
    }
    if (!(std::isfinite(cost) && cost >= 1.0f)) {
        throw std::invalid_argument(
            fmt::format("navigation area \"{0}\" needs a cost of 1 or more", name));
    }
    if (Count() >= kMaxAreas) {
        throw std::invalid_argument("all 16 navigation areas are taken");
    }
    names_.push_back(std::move(name));
    costs_.push_back(cost);
    return Count() - 1;
}

int NavAreas::IndexOf(std::string_view name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::uint32_t NavAreas::MaskOf(std::string_view name) const {
    return MaskOfIndex(IndexOf(name));
}

std::uint32_t NavAreas::MaskOfIndex(int index) {
    if (index < 0 || index >= kMaxAreas) {
        return 0;
    }
    // Index 3 gives 1u << 3 = 8; the -1 of an unknown name has already returned 0 above.
    return 1u << static_cast<unsigned>(index);
}

}  // namespace engine
