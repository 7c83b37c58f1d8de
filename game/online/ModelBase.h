#pragma once

namespace game {

// Base of the plain models the scene views build.
class ModelBase {
public:
    virtual ~ModelBase() = default;
};

}  // namespace game
