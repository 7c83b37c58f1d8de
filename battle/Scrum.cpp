#include "battle/Scrum.h"

namespace game {

// The turn of the pair toward a tapped point comes with the scrum's own steering.
void Scrum::RotationStep(const glm::vec3&, const engine::Transform&, float) {}

}  // namespace game
