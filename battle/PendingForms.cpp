// Local forms of the throws, pushes, knock-back, ring-out and pickups, and the room player's
// cushion throw. Each does nothing until its behaviour is built; the sending forms, receivers
// and the presenter already route to them.
#include "battle/CPlayer.h"
#include "battle/Character2.h"

namespace game {

void Character2::RepelledLocal(float) {}
void Character2::ThrownStartLocal(IThrower*) {}
void Character2::ThrownLocal(const glm::vec3&) {}
void Character2::ThrowHoldingObjectLocal(const glm::vec3&) {}
void Character2::LoseLocal() {}
void Character2::PushScrumAwayLocal(Scrum&, float) {}
void Character2::PushAndRepelledLocal() {}
void Character2::KickScrumLocal(Scrum&) {}
void Character2::DamagedLocal() {}
void Character2::GetKibidangoLocal(std::int32_t) {}

void CPlayer::ThrowZabuton(glm::vec3, glm::vec3, bool, bool) {}

}  // namespace game
