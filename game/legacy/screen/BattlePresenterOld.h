#pragma once

#include "game/legacy/screen/OldBattleModel.h"

#include "game/online/PresenterBase.h"

#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Camera;
}

namespace game {

class BattleViewOld;
class CharacterOld;

// The capture mode's battle screen presenter: it connects the screen's controls to the own
// character (a tap walks there, the stick steers or aims, the button and the aim charge and
// throw bombs) and shows a level label over every character. Its bindings are made on demand,
// one `BindOwner` per character.
class BattlePresenterOld : public PresenterBase {
public:
    static constexpr double kLongPressSeconds = 0.3;
    static constexpr double kMoveThrottleSeconds = 0.2;
    static constexpr float kStickToDirection = 0.02f;
    static constexpr float kMaxPull = 360.0f;
    static constexpr int kCharges = 3;
    static constexpr int kCoolTimeFontSize = 22;
    static constexpr const char* kCoolTimeFormat = "クールタイム\n{0}";

    // The tap ripple: grows to twice its size while it fades out.
    class TouchFxPlayer {
    public:
        explicit TouchFxPlayer(BattleViewOld& view);
        void Play(float x, float y);

        engine::SequencePtr sequence;
        engine::Ref<engine::Image> image;
        glm::vec4 baseColor{1.0f};
        float duration = 0.6f;
    };

    BattlePresenterOld(BattleViewOld& view, OldBattleModel& model);

    BattleViewOld& battleView;
    OldBattleModel& battleModel;
    engine::Ref<engine::Camera> cachedCamera;
    TouchFxPlayer touchFxPlayer;

    void BindOwner(CharacterOld& character);
    void BindScreenTouch();
    void BindMoveKey();
    void BindAimKey();
    void BindActionButton();
    void BindCoolTimeLabel();
    void BindCharaLabels(CharacterOld& character);
    void BindTargetIndicator();

    // Where a button release throws: one unit ahead in the walking direction, or the character's
    // own position when it stands still.
    static glm::vec3 ButtonThrowTarget(const glm::vec3& position, const glm::vec3& velocity);
    // The pull of an aim, never longer than kMaxPull pixels.
    static glm::vec2 CappedPull(glm::vec2 pull);

private:
    // SendReadyBom of the own character at once, then each second while the control is held,
    // three calls at most; `released` ends it.
    void StartChargingRun(engine::Observable<engine::Unit> released);
    void BindKeyTypeSwitch(CharacterOld& own);
    void BindCapturedCount(CharacterOld& own);
};

}  // namespace game
