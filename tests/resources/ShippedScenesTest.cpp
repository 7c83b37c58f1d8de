// Every scene under resources/Scenes loads, and holds the managers, scene singletons and pools
// that the code of the components in it reaches for: a scene that lost one (or a new scene that
// never had it) fails here instead of falling silent in play. What a component needs is listed
// once per component type; scenes are found by listing the folder, so a scene added later is
// checked as soon as it holds a component of the table.
#include "game/battle/grapple/Scrum.h"
#include "game/battle/match/BattleEventReceiver.h"
#include "game/battle/match/BattleUnitManager.h"
#include "game/battle/presentation/BattleFxServices.h"
#include "game/battle/presentation/CameraController.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/NicknameManager.h"
#include "game/battle/presentation/StageScorePointsManager.h"
#include "game/battle/presenter/Battle2View.h"
#include "game/battle/presenter/BattlePresenter.h"
#include "game/core/PoolManager.h"
#include "game/legacy/LegacyComponents.h"
#include "game/legacy/match/CharacterManager.h"
#include "game/legacy/match/StageManagerOld.h"
#include "game/legacy/screen/BattleViewOld.h"
#include "game/legacy/screen/StartViewOld.h"
#include "game/legacy/screen/UIManager.h"
#include "game/core/SceneManager.h"
#include "game/core/SoundManager.h"
#include "game/title/Start2View.h"
#include "game/title/StartEventReceiver.h"
#include "game/title/TitleComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using Present = std::function<bool(engine::Engine&)>;

template <class T>
Present Has() {
    return [](engine::Engine& e) { return e.FindFirstObjectOfType<T>() != nullptr; };
}

struct Manager {
    const char* name;
    Present present;
};

// A component of the scene and what its code reaches for.
struct Needs {
    const char* component;
    Present present;
    std::vector<Manager> managers;
    std::vector<std::string> pools;
};

// The pools the battle's code takes from, by the names it asks for.
std::vector<std::string> BattlePools() {
    return {CharaPresentation::kMarkerPool,
            CharaPresentation::kFlickPool,
            CharaPresentation::kSmokePool,
            CharaPresentation::kFlagPool,
            CharaPresentation::kAsePool,
            Scrum::kSmokePool,
            Scrum::kFocusPool,
            Scrum::kStartSplashPool,
            Scrum::kGiongoPool,
            BattlePresenter::kTapFxPool,
            Battle2View::kCrackerPool,
            "Zabuton",
            "Kibidango",
            "Dokudango",
            "Giongo_gununu",
            "RecoverHP CFX3_Hit_Light_B_Air",
            "Giongo_musyamusya",
            "Giongo_supa-n",
            "PiyoPIyo2",
            "Hit Ground CFX3_Hit_Leaves_A_Ground",
            "Giongo_zuko-"};
}

const std::vector<Needs>& Table() {
    static const std::vector<Needs> table = {
        {"Start2View",
         Has<Start2View>(),
         {{"SoundManager", Has<SoundManager>()},
          {"SceneManager", Has<SceneManager>()},
          {"StartEventReceiver", Has<StartEventReceiver>()},
          {"a main camera", [](engine::Engine&) { return engine::Camera::Main() != nullptr; }}},
         {}},
        {"Battle2View",
         Has<Battle2View>(),
         {{"SoundManager", Has<SoundManager>()},
          {"PoolManager", Has<PoolManager>()},
          {"BattleEventReceiver", Has<BattleEventReceiver>()},
          {"BattleUnitManager", Has<BattleUnitManager>()},
          {"NicknameManager", Has<NicknameManager>()},
          {"StageScorePointsManager", Has<StageScorePointsManager>()},
          {"CameraController", Has<CameraController>()},
          {"a main camera", [](engine::Engine&) { return engine::Camera::Main() != nullptr; }}},
         BattlePools()},
        {"BattleFxServices",
         Has<BattleFxServices>(),
         {{"SoundManager", Has<SoundManager>()}, {"PoolManager", Has<PoolManager>()}},
         BattlePools()},
        {"StartViewOld",
         Has<StartViewOld>(),
         {{"SoundManager", Has<SoundManager>()},
          {"a main camera", [](engine::Engine&) { return engine::Camera::Main() != nullptr; }}},
         {}},
        {"BattleViewOld",
         Has<BattleViewOld>(),
         {{"SoundManager", Has<SoundManager>()},
          {"PoolManager", Has<PoolManager>()},
          {"CharacterManager", Has<CharacterManager>()},
          {"StageManagerOld", Has<StageManagerOld>()},
          {"UIManager", Has<UIManager>()},
          {"a main camera", [](engine::Engine&) { return engine::Camera::Main() != nullptr; }}},
         {"Bom", "Ring", "Piyopiyo"}},
    };
    return table;
}

// The names a scene's pools register under: a template's own name wins over the name given.
std::set<std::string> PoolNames(engine::Engine& engine) {
    std::set<std::string> names;
    PoolManager* manager = engine.FindFirstObjectOfType<PoolManager>();
    if (!manager) {
        return names;
    }
    for (const Pool& pool : manager->pools) {
        std::shared_ptr<engine::Prefab> base =
            pool.resourcePath.empty() ? pool.cloneBase
                                      : engine::Resources::Load<engine::Prefab>(pool.resourcePath);
        EXPECT_TRUE(base) << "pool '" << pool.objectName << "' has no template";
        EXPECT_GT(pool.cloneNum, 0) << pool.objectName;
        names.insert(base ? base->Name() : pool.objectName);
    }
    return names;
}

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> scenes;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Resources::Root() / "Scenes")) {
        if (entry.path().extension() == ".json") {
            scenes.push_back(entry.path().stem().string());
        }
    }
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

TEST(ShippedScenesTest, EachSceneHoldsWhatTheCodeOfItsComponentsReachesFor) {
    RegisterTitleComponents();
    RegisterLegacyComponents();
    const std::vector<std::string> scenes = ShippedScenes();
    for (const char* known : {"Battle", "Battle2", "Blank", "Start", "Start2"}) {
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), known), scenes.end()) << known;
    }
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        engine::UiSystem::Reset();
        engine::Engine engine;
        engine::UiSystem::Install(engine);
        // Loaded, not started: the checks are about what the document holds.
        ASSERT_TRUE(engine.LoadSceneNow(scene)) << "the scene loads";
        const std::set<std::string> pools = PoolNames(engine);
        for (const Needs& needs : Table()) {
            if (!needs.present(engine)) {
                continue;
            }
            SCOPED_TRACE(needs.component);
            for (const Manager& manager : needs.managers) {
                EXPECT_TRUE(manager.present(engine)) << "no " << manager.name;
            }
            for (const std::string& pool : needs.pools) {
                EXPECT_TRUE(pools.count(pool)) << "no pool '" << pool << "'";
            }
        }
    }
    engine::UiSystem::Reset();
}

}  // namespace
}  // namespace game::testing
