#pragma once

namespace game {

// How a request goes out; the values are those the rest of the game writes down.
enum class RequestMethod : int { Get = 0, Post = 1, Put = 2 };

}  // namespace game
