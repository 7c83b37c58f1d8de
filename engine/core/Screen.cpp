/*
 * Holds one process-wide record of the drawing surface, which the static getters read and the
 * setters change. A custom safe area has to be set after SetSize, which discards the previous one.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    Rect safeArea{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};
    int nativeWidth = Screen::kDefaultWidth;
    int nativeHeight = Screen::kDefaultHeight;
    // Once true, SetSize no longer copies its size into the native one; Reset makes it false
    // again.
    bool nativeSetApart = false;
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
Rect Screen::SafeArea() {
    return State().safeArea;
}
int Screen::NativeWidth() {
    return State().nativeWidth;
}
int Screen::NativeHeight() {
    return State().nativeHeight;
}

void Screen::SetSize(int width, int height) {
    auto& s = State();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (!s.nativeSetApart) {
        s.nativeWidth = s.width;
        s.nativeHeight = s.height;
    }
}

void Screen::SetSafeArea(const Rect& area) {
    auto& s = State();
    const glm::vec2 max{static_cast<float>(s.width), static_cast<float>(s.height)};
    const glm::vec2 lo = glm::clamp(area.Min(), glm::vec2(0.0f), max);
    // Clamping against `lo` keeps the corners in order: on a 720 wide surface an area from 800 to
    // 900 gives 720 for both, an empty rectangle at the edge.
    const glm::vec2 hi = glm::clamp(area.Max(), lo, max);
    s.safeArea = Rect::MinMax(lo, hi);
}

void Screen::SetNativeSize(int width, int height) {
    auto& s = State();
    s.nativeWidth = std::max(width, 1);
    s.nativeHeight = std::max(height, 1);
    s.nativeSetApart = true;
}

void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace engine
