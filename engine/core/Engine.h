#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <array>
#include <functional>
#include <typeindex>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Points in the frame where modules above the core (input, physics, navigation, animation,
// rendering) hook their per-frame work.
enum class FramePhase {
    Input,          // before anything else: pointer, touch and key events
    FixedStep,      // once per fixed step, after the components' FixedUpdate (physics, triggers)
    AfterUpdate,    // after the components' Update and the update streams (navigation, animation)
    AfterLateUpdate,
    Render,
    Count
};

// The engine: loaded scenes, the frame loop and the per-frame bookkeeping of components. One
// lives at a time (the application's, or a test's); the static accessor reaches it.
//
// One frame (`Step`), in this order:
//   1. pending scene loads are carried out
//   2. input hooks
//   3. the main-thread queue is drained (network and HTTP completions)
//   4. fixed steps from an accumulator of scaled time: pending Starts, FixedUpdate of each
//      component, fixed-update streams, then the FixedStep hooks (physics, trigger callbacks)
//   5. pending Starts, then Update of each component, then the update streams
//   6. routines and tasks resume
//   7. tweens advance
//   8. AfterUpdate hooks
//   9. LateUpdate of each component, then the late-update streams, then AfterLateUpdate hooks
//  10. Render hooks
//  11. end-of-frame waits resume
//  12. deferred destroys are carried out
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame that began `unscaledDelta` seconds after the previous one.
    void Step(float unscaledDelta);
    // Runs frames for `seconds` of real time, paced to the target frame rate, or until a quit
    // is requested. Returns the number of frames run.
    int RunFor(double seconds);
    // Runs frames paced to the target frame rate until a quit is requested.
    int RunUntilQuit();
    bool InFrame() const { return inFrame_; }

    // Scenes. The persistent scene holds objects kept through scene loads.
    Scene& ActiveScene();
    Scene& PersistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    // A new empty scene that replaces every loaded scene now (tests and generated scenes).
    Scene& CreateScene(const std::string& name);
    // Loads the scene document "Scenes/<name>", replacing every loaded scene, at the start of
    // the next frame. A missing or unreadable document is logged and changes nothing.
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
        return LoadScene(name);
    }
    // Loads a scene document now; the Awake/OnEnable callbacks of its objects run before return.
    bool LoadSceneNow(const std::string& name);

    template <class T>
    T* FindFirstObjectOfType() const;
    GameObject* FindObject(std::string_view name) const;

    // A per-engine service of type T (a physics world, a navigation surface), made on first
    // use with T's default constructor and freed after the scenes when the engine goes.
    template <class T>
    T& Module();
    template <class T>
    T* FindModule() const;

    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Bookkeeping called by GameObject and Component.
    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

private:
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };
    using UpdateList = std::vector<Component*>;

    void RunPendingLoads();
    void RunStarts();
    void RunList(UpdateList& list, int which);
    void RunHooks(FramePhase phase);
    void RunDestroys();
    void UnloadAllScenes();
    void ReplaceScenes(std::unique_ptr<Scene> scene);

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> modules_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<PendingLoad> pendingLoads_;
    std::array<UpdateList, 3> lists_;
    std::array<bool, 3> listDirty_{};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::array<std::vector<Hook>, static_cast<std::size_t>(FramePhase::Count)> hooks_;
    int nextHookId_ = 1;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
};

template <class T>
T& Engine::Module() {
    if (T* found = FindModule<T>()) {
        return *found;
    }
    auto made = std::make_shared<T>();
    T* raw = made.get();
    modules_.emplace_back(typeid(T), std::move(made));
    return *raw;
}

template <class T>
T* Engine::FindModule() const {
    for (const auto& [type, module] : modules_) {
        if (type == typeid(T)) {
            return static_cast<T*>(module.get());
        }
    }
    return nullptr;
}

template <class T>
T* Engine::FindFirstObjectOfType() const {
    auto search = [](const Scene& scene) -> T* {
        for (const auto& root : scene.Roots()) {
            if (T* t = root->GetComponentInChildren<T>(false)) {
                return t;
            }
        }
        return nullptr;
    };
    for (const auto& scene : scenes_) {
        if (T* t = search(*scene)) {
            return t;
        }
    }
    return search(*persistent_);
}

}  // namespace engine
