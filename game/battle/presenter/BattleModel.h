#pragma once

#include "game/online/ModelBase.h"

namespace game {

// The battle screen's model. Nothing in a battle counts defeats yet, so the count stays 0.
class BattleModel : public ModelBase {
public:
    int defeatCount = 0;
};

}  // namespace game
