#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

// Where battle objects play their sound effects: the scene's sound manager, which plays the
// clip "Sounds/SE/" + name once.
class ISoundEffects {
public:
    virtual ~ISoundEffects() = default;
    // Plays on `target` when given, else from the shared sources.
    virtual void PlaySE(const std::string& name, float volume, engine::GameObject* target) = 0;

    // The first sound component in the loaded scenes, or none.
    static ISoundEffects* Find();
};

}  // namespace game
