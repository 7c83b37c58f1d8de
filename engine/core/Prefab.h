#pragma once

#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// An object template: a document {"kind": "prefab", "root": {object}} under the resources.
class Prefab {
public:
    static std::shared_ptr<Prefab> FromResource(const std::string& path);
    // A template from a document held in memory (tests, generated content). Throws
    // std::invalid_argument when the document is not a template.
    static std::shared_ptr<Prefab> FromJson(const Json& document, std::string path = {});

    const std::string& ResourcePath() const { return path_; }
    const std::string& Name() const { return name_; }
    const Json& Root() const { return root_; }

private:
    std::string path_;
    std::string name_;
    Json root_;
};

// A new object built from the template (named as its root), under `parent` or at the root of
// the active scene. Its Awake and OnEnable callbacks have run when this returns.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
