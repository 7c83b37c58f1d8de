#pragma once

#include <glm/vec3.hpp>

namespace game {

// A uniformly random point of the ball of `radius` around the origin, flattened to the ground
// (y = 0): spawn points and obstacle places are drawn this way, not in the disc.
glm::vec3 RandomGroundPointInBall(float radius);

}  // namespace game
