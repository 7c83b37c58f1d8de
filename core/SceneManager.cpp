#include "core/SceneManager.h"

#include "engine/async/Wait.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/data/Log.h"

namespace game {
namespace {

// Clears the change flag however the change ends: finished, failed, or its routine torn down
// with the engine.
struct ChangeGuard {
    bool& flag;
    ~ChangeGuard() { flag = false; }
};

// Waits for a scene load to finish; false (with the error logged) when it failed.
engine::Task<bool> Load(std::shared_ptr<engine::AsyncOperation> operation,
                        const std::string& sceneName) {
    // A plain pointer in the condition: GCC 12 destroys the awaited temporary twice, which
    // would release a captured shared_ptr once too often. The parameter keeps it alive.
    co_await engine::Wait::Until([op = operation.get()] { return op->IsDone(); });
    if (operation->Failed()) {
        engine::Debug::LogError("!! ChangeScene : could not load {0} : {1}", sceneName,
                                operation->Error());
        co_return false;
    }
    co_return true;
}

}  // namespace

std::shared_ptr<SceneArgsMap>& SceneManager::Args() {
    static std::shared_ptr<SceneArgsMap> args = std::make_shared<SceneArgsMap>();
    return args;
}

void SceneManager::ChangeScene(const std::string& sceneName, std::shared_ptr<SceneArgsMap> args) {
    if (isChanging) {
        return;
    }
    isChanging = true;
    if (args) {
        Args() = std::move(args);
    } else {
        Args()->clear();
    }
    Change(sceneName).Forget();
}

engine::Task<> SceneManager::Change(std::string sceneName) {
    ChangeGuard guard{isChanging};
    engine::Engine& engine = engine::Engine::Current();
    const int frame = engine::Time::FrameCount();
    auto transit = engine.LoadScene(kTransitScene);
    co_await engine::Wait::While([frame] { return engine::Time::FrameCount() <= frame + 1; });
    if (!co_await Load(transit, kTransitScene)) {
        co_return;
    }
    co_await Load(engine.LoadSceneAsync(sceneName), sceneName);
}

void SceneManager::SetSceneArgs(std::shared_ptr<SceneArgsMap> args) {
    if (!args) {
        throw std::invalid_argument("SetSceneArgs needs a dictionary");
    }
    Args() = std::move(args);
}

void SceneManager::ClearSceneArgs() {
    Args()->clear();
}

std::string SceneManager::GetActiveSceneName() {
    return engine::Engine::Current().ActiveScene().Name();
}

bool SceneManager::IsStartScene() {
    return GetActiveSceneName().find("Start") != std::string::npos;
}

bool SceneManager::IsBattleScene() {
    return GetActiveSceneName().find("Battle") != std::string::npos;
}

void SceneManager::Awake() {
    SceneSingleton::Awake();
    engine::Debug::Log("SceneManager - Awake()");
}

void SceneManager::Start() {
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
}

}  // namespace game
