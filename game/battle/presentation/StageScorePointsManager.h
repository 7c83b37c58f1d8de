#pragma once

#include "game/core/SceneSingleton.h"

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>

namespace game {

class Character2;

// The signed points a character just gained or lost, popping up over it on the screen. Points
// that arrive while it still shows add up in the same label; an appearance lasts 1 s after
// the last points.
class StageScorePoint : public engine::Component {
public:
    engine::Ref<engine::Text> scoreLabel;
    glm::vec4 upColor{1.0f};
    glm::vec4 downColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Init(Character2& chara);
    void StartAnim(int points);
    // The sum of the current (or last) appearance.
    int CurrentPoint() const { return currentPoint_; }

private:
    void FollowOnScreen();
    void PlaceAt(const engine::Camera& camera);

    engine::Ref<Character2> chara_;
    int currentPoint_ = 0;
    std::optional<engine::Disposable> followSubscription_;
    engine::SequencePtr popTween_;
    engine::Ref<engine::Camera> camera_;
};

// Keeps one score pop-up per character of the match.
class StageScorePointsManager : public SceneSingleton<StageScorePointsManager> {
public:
    std::shared_ptr<engine::Prefab> scorePointBase;

    void Register(Character2& chara);
    // Points for a character without a pop-up are ignored.
    void ShowScore(Character2& chara, int points);
    // The sum its pop-up shows (or last showed); 0 for a character never registered.
    int GetCurrentStageScore(const Character2& chara) const;
    StageScorePoint* PopupOf(const Character2& chara) const;

private:
    std::map<const Character2*, engine::Ref<StageScorePoint>> scorePoints_;
};

}  // namespace game
