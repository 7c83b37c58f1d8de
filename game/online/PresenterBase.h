#pragma once

namespace game {

// Base of the plain presenters the scene views build; a presenter lives as long as its view.
class PresenterBase {
public:
    virtual ~PresenterBase() = default;
};

}  // namespace game
