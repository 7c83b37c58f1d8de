#pragma once

namespace game {

// Base of the presenters the scene views build; it holds nothing.
class PresenterBase {
public:
    virtual ~PresenterBase() = default;
};

}  // namespace game
