#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// Writes every callback it receives into a shared list as "<label>.<Callback>".
class Recorder : public Component {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;
    std::function<void(Recorder&, const std::string&)> onCallback;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& callback) {
        if (log) {
            log->push_back(label + "." + callback);
        }
        if (onCallback) {
            onCallback(*this, callback);
        }
    }
};

inline Recorder* AddRecorder(GameObject& object, std::string label, std::vector<std::string>& log) {
    // Fields are set before the component meets the engine, as a document read would.
    auto* r = object.AddComponent<Recorder>();
    r->label = std::move(label);
    r->log = &log;
    return r;
}

}  // namespace engine::testing
