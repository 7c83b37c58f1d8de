#pragma once

#include "engine/async/Task.h"
#include "game/core/SceneSingleton.h"

#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace game {

// Values a scene hands to the next one ("retry", "prefabName", ...), boxed.
using SceneArgsMap = std::map<std::string, std::any>;

// Every change of scene goes through `ChangeScene`: the empty transit scene "Blank" first, two
// frames, then the target. State is static, so changes work with or without an instance; the
// instance placed in the first scene survives every later load.
class SceneManager : public SceneSingleton<SceneManager> {
public:
    static constexpr const char* kTransitScene = "Blank";

    // Starts a change and returns at once. Dropped, arguments and all, while one runs. Given
    // arguments become the scene arguments (that very map, not a copy); without them the
    // current arguments are emptied.
    static void ChangeScene(const std::string& sceneName,
                            std::shared_ptr<SceneArgsMap> args = nullptr);
    static bool IsChanging() { return isChanging; }

    static void SetSceneArgs(std::shared_ptr<SceneArgsMap> args);
    static void ClearSceneArgs();
    static const SceneArgsMap& SceneArgs() { return *Args(); }

    // The value under `key`, else `defaultValue`, as T: an absent value gives T's default; a
    // value of another type throws std::bad_any_cast (an int is not read as a bool).
    template <class T>
    static T GetSceneArgs(const std::string& key, std::any defaultValue = {});

    static bool IsStartScene();
    static bool IsBattleScene();
    static std::string GetActiveSceneName();

    void Awake() override;
    void Start() override;

private:
    static engine::Task<> Change(std::string sceneName);
    static std::shared_ptr<SceneArgsMap>& Args();

    static inline bool isChanging = false;
};

template <class T>
T SceneManager::GetSceneArgs(const std::string& key, std::any defaultValue) {
    const SceneArgsMap& args = *Args();
    const auto it = args.find(key);
    const std::any& value = it != args.end() ? it->second : defaultValue;
    if (!value.has_value()) {
        return T{};
    }
    return std::any_cast<T>(value);
}

}  // namespace game
