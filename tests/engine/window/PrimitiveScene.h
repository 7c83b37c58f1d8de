#pragma once

// Generated scenes for the window tests and benchmark: a ring stage and characters built from
// primitive meshes, seen by a perspective camera from above and in front.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <string>

namespace engine::testing {

inline GameObject& AddShape(const std::string& name, PrimitiveType shape, glm::vec4 colour,
                            Transform* parent, glm::vec3 position, glm::vec3 scale,
                            const std::string& shader = "Standard") {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(position);
    object->GetTransform().SetLocalScale(scale);
    object->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(shape);
    auto material = std::make_shared<Material>(shader);
    material->SetColor(colour);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return *object;
}

inline constexpr glm::vec4 kStageColour{0.85f, 0.75f, 0.50f, 1.0f};
inline constexpr glm::vec4 kBackground{0.10f, 0.10f, 0.12f, 1.0f};

// The ring: a disc of diameter 10 on the ground.
inline GameObject& AddStage() {
    return AddShape("Stage", PrimitiveType::Disc, kStageColour, nullptr, {0, 0, 0}, {10, 1, 10},
                    "Unlit/Color");
}

// A frog: a wide flat body and two eyes on top.
inline GameObject& AddKaeru(glm::vec3 at, glm::vec4 colour) {
    GameObject& root = *GameObject::Create("Kaeru");
    root.GetTransform().SetPosition(at);
    AddShape("Body", PrimitiveType::Sphere, colour, &root.GetTransform(), {0, 0.4f, 0},
             {1.2f, 0.8f, 1.0f});
    for (float side : {-0.3f, 0.3f}) {
        AddShape("Eye", PrimitiveType::Sphere, glm::vec4(1.0f), &root.GetTransform(),
                 {side, 0.85f, -0.2f}, {0.3f, 0.3f, 0.3f});
    }
    return root;
}

// A rabbit: an upright body, a head and two tall ears.
inline GameObject& AddUsagi(glm::vec3 at, glm::vec4 colour) {
    GameObject& root = *GameObject::Create("Usagi");
    root.GetTransform().SetPosition(at);
    AddShape("Body", PrimitiveType::Cylinder, colour, &root.GetTransform(), {0, 0.5f, 0},
             {0.8f, 0.5f, 0.8f});
    AddShape("Head", PrimitiveType::Sphere, colour, &root.GetTransform(), {0, 1.3f, 0},
             {0.7f, 0.7f, 0.7f});
    for (float side : {-0.15f, 0.15f}) {
        AddShape("Ear", PrimitiveType::Cylinder, colour, &root.GetTransform(), {side, 1.9f, 0},
                 {0.12f, 0.35f, 0.12f});
    }
    return root;
}

// Looks at the stage's centre from above and in front.
inline Camera& AddMainCamera() {
    GameObject& object = *GameObject::Create("Main Camera");
    object.SetTag(Camera::kMainCameraTag);
    object.GetTransform().SetPosition({0.0f, 9.0f, -11.0f});
    object.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    Camera& camera = *object.AddComponent<Camera>();
    camera.backgroundColor = kBackground;
    camera.fieldOfView = 60.0f;
    return camera;
}

}  // namespace engine::testing
