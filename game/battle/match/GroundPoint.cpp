/*
 * Draws a point in the unit ball by rejection, scales it and drops its height, which makes points
 * near the centre likelier than a uniform disc would.
 */
#include "game/battle/match/GroundPoint.h"

#include "game/core/CommonExtensions.h"

#include <glm/geometric.hpp>

#include <random>

namespace game {

glm::vec3 RandomGroundPointInBall(float radius) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::mt19937& random = CommonExtensions::Random();
    glm::vec3 p;
    // Corners of the cube are drawn again: (0.8, 0.8, 0) has squared length 1.28 and is refused.
    // About 52 percent of draws pass, so two rounds are typical.
    do {
        p = {unit(random), unit(random), unit(random)};
    } while (glm::dot(p, p) > 1.0f);
    return CommonExtensions::WithoutY(p * radius);
}

}  // namespace game
