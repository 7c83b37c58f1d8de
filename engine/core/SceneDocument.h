#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

// The objects of a scene document {"kind": "scene", "objects": [...]}, read but not yet live.
struct SceneDocumentObjects {
    std::vector<std::unique_ptr<GameObject>> roots;
};

// Reads "Scenes/<name>"; none with `error` set when it is missing or unreadable.
std::unique_ptr<SceneDocumentObjects> ReadSceneDocument(const std::string& name,
                                                        std::string& error);
std::unique_ptr<SceneDocumentObjects> ReadSceneDocument(const Json& document, std::string& error);
// Makes every object of a freshly read scene live: Awake and OnEnable, in document order.
void CommitDocumentObjects(Scene& scene);

// Reads and writes single objects. Object documents look like
//   {"name": "Dialog", "active": true, "layer": "UI", "tag": "Player",
//    "position": [x, y, z], "rotation": [ex, ey, ez] or [x, y, z, w], "scale": [x, y, z],
//    "components": [{"type": "Button", "enabled": true, <fields>...}],
//    "children": [ ... ]}
// or {"prefab": "Prefabs/..."} with the same keys overriding the template's root.
class DocumentReader {
public:
    static constexpr int kMaxDepth = 64;

    static std::unique_ptr<GameObject> ReadObject(const Json& object, ReadContext& ctx,
                                                  int depth = 0);
    static Json WriteObject(const GameObject& object, WriteContext& ctx);
    static void RunFixups(ReadContext& ctx);
    // Marks a read hierarchy as finished, so activation may run its callbacks.
    static void MarkConstructed(GameObject& object);
    static std::unique_ptr<GameObject> Detached(std::string name);
    // Puts a read hierarchy in place, runs `beforeCallbacks` (to set its pose), then makes it
    // live.
    static void Attach(std::unique_ptr<GameObject> object, Transform* parent,
                       const std::function<void()>& beforeCallbacks = {});
};

}  // namespace engine
