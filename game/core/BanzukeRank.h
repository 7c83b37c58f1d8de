#pragma once

#include <cstdint>

namespace game {

// The display ranks of the banzuke; the type of a character's `banzuke`.
enum class BanzukeRank : std::int32_t {
    None = 0,
    Maegashira = 1,
    Komusubi = 2,
    Sekiwake = 3,
    Ozeki = 4,
    Yokozuna = 5,
};

}  // namespace game
