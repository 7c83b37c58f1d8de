/*
 * Holds the process-wide screen size, with optional overrides for the safe area and the native
 * size.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    std::optional<Rect> safeArea;
    std::optional<std::pair<int, int>> native;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() {
    return State().width;
}

int Screen::Height() {
    return State().height;
}

void Screen::SetResolution(int width, int height) {
    // At least 1, so code that divides by the size or allocates from it never meets zero.
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

Rect Screen::SafeArea() {
    // Until an area is set, this follows the current resolution; afterwards a new resolution
    // leaves it unchanged.
    return State().safeArea.value_or(
        Rect{0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
}

void Screen::SetSafeArea(const Rect& area) {
    State().safeArea = area;
}

int Screen::NativeWidth() {
    return State().native ? State().native->first : Width();
}

int Screen::NativeHeight() {
    return State().native ? State().native->second : Height();
}

void Screen::SetNativeSize(int width, int height) {
    State().native = std::pair{width, height};
}

void Screen::Reset() {
    // Restores the default size and drops both overrides.
    State() = ScreenState{};
}

}  // namespace engine
