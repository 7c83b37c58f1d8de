#pragma once

namespace game {

// Base of the plain models the scene views build.
class ModelBase {
public:
    virtual ~ModelBase() = default;
};

// The old-mode screen's model; it holds nothing.
class OldBattleModel : public ModelBase {};

}  // namespace game
