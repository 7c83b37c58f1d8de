#pragma once

#include <vector>

namespace game {

class Character2;

// What a character reads of the battle's registry of units: this client's own character and
// every registered character in registration order. The scene's registry implements it; a
// character finds it when it is created.
class IUnitRegistry {
public:
    virtual ~IUnitRegistry() = default;
    virtual Character2* OwnChara() const = 0;
    // Registered characters; entries whose object is gone are skipped by readers.
    virtual std::vector<Character2*> Units() const = 0;

    // The first registry component in the loaded scenes, or none.
    static IUnitRegistry* Find();
};

}  // namespace game
