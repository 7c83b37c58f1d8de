#pragma once

#include <memory>

namespace game {

// Base of the plain objects that exist once per run (the web client, the player data store,
// the localization manager, Game): created on first use, kept until the process ends.
template <class T>
class Singleton {
public:
    static T& I() {
        if (!Instance()) {
            Instance().reset(new T());
        }
        return *Instance();
    }

    // Forgets the instance; the next I() builds a new one.
    static void ResetInstance() { Instance().reset(); }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T>& Instance() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace game
