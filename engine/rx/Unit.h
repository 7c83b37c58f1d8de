#pragma once

namespace engine {

// The value of a stream whose notices carry no data (a click, a tick, "destroyed").
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace engine
