#include "game/core/SceneManager.h"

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
engine::Task<bool> Load(std::shared_ptr<engine::AsyncOperation> operation, std::string sceneName) {
    // The wait holds a plain pointer: the parameter keeps the operation alive, and a handle
    // copied into a temporary awaitable is not safe with every compiler this builds with.
    const engine::AsyncOperation* pending = operation.get();
    co_await engine::Wait::Until([pending] { return pending->IsDone(); });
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
    // Arguments are named first: temporaries inside a co_await expression are not safe with
    // every compiler this builds with.
    engine::Task<bool> transitLoad = Load(transit, kTransitScene);
    if (!co_await std::move(transitLoad)) {
        co_return;
    }
    auto target = engine.LoadSceneAsync(sceneName);
    engine::Task<bool> targetLoad = Load(target, sceneName);
    co_await std::move(targetLoad);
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
