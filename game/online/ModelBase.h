#pragma once

namespace game {

// Base of the plain models the scene views build.
class ModelBase {
public:
    virtual ~ModelBase() = default;
};

// The battle screen's model. Nothing in a battle counts defeats yet, so the count stays 0.
class BattleModel : public ModelBase {
public:
    int defeatCount = 0;
};

}  // namespace game
