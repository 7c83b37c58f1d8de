#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A loaded scene: a name and its root objects. Scenes are made and unloaded by the Engine.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // True for the engine's own scene that holds objects kept through scene loads.
    bool IsPersistent() const { return persistent_; }

private:
    friend class Engine;
    friend class GameObject;

    std::string name_;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
