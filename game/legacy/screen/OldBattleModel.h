#pragma once

#include "game/online/ModelBase.h"

namespace game {

// The capture mode's battle screen model; it holds nothing.
class OldBattleModel : public ModelBase {};

}  // namespace game
