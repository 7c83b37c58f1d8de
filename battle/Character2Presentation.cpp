// The character's look (nameplate, score pop-ups, running smoke, carried flag, position marker,
// perspective scaling, sweat drops) is not built yet: these are the points where it attaches.
#include "battle/Character2.h"

namespace game {

void Character2::RegisterNameplate() {}
void Character2::RegisterScorePopups() {}
void Character2::PrepareRunningSmokeAndFlag() {}
void Character2::CreatePositionMarker() {}
void Character2::BindPerspectiveScaling() {}
void Character2::ShowSweatFx() {}

}  // namespace game
