#pragma once

#include <glm/glm.hpp>

#include <functional>

namespace game {

class Character2;
class Emotion;

// What happens to a character that its emote bubble tells.
enum class EmoteEvent {
    BecameTired,
    FlyingBodyHit,  // the thrower, when its flying victim hit someone
    BackAttacker,   // entered a scrum from behind
    BackAttacked,   // was grabbed from behind
    Damaged,        // damage, or landing after a throw
    StageOut,
    PickupHappy,  // a pickup that crossed 0.8 stamina
    PickupPoison,
    PickupYummy,
};

// The character's look and feel beyond its animations, none of which changes the game state:
// ground marker and its blink, flick guide, running smoke, carried flag, sweat drops,
// perspective scaling, body material, nameplate shake, automatic screenshots, emotes and the
// title preview's animation steps. Effects come from the scene's pools; an empty pool skips
// the effect, so presentation never holds up an action.
class CharaPresentation {
public:
    static constexpr const char* kMarkerPool = "MyPositionMarker";
    static constexpr const char* kMarkerPart = "Position Marker";
    static constexpr const char* kFlickPool = "FlickFx";
    static constexpr const char* kSmokePool = "Smoke Running CFXM4 SmokePuff Ground";
    static constexpr const char* kFlagPool = "Flag";
    static constexpr const char* kAsePool = "Ase";
    static constexpr const char* kGaugeTrailPool = "RecoverHP TrailToGauge CFX3 Stars";
    // Where the trail ends: above the stamina gauge, at a height seen at the screen's top.
    static constexpr float kGaugeTrailHalfWidth = 5.5f;
    static constexpr float kGaugeTrailHeight = 21.0f;
    static constexpr float kGaugeTrailFlight = 0.6f;
    static constexpr float kGaugeTrailLinger = 0.4f;
    static constexpr float kBlinkPeriod = 0.1f;
    static constexpr float kBlinkScale = 1.2f;
    static constexpr float kFlickDelay = 0.6f;
    static constexpr float kAseRearm = 0.8f;
    static constexpr float kScreenshotDepthFactor = 0.018f;

    // The own character's ground marker, parented to it at its feet.
    static void CreatePositionMarker(Character2& chara);
    // At scrum entry, own character only: the marker's part alternates between 1.2x (first)
    // and its base scale every 0.1 s while the scrum lasts, and ends at the base scale.
    static void BlinkPositionMarker(Character2& chara);
    // At scrum entry, own and not tired: after 0.6 s a guide follows the character while it
    // still grapples; a scrum over by then has the guide put away at once.
    static void ShowFlickGuide(Character2& chara);
    // Smoke at the character's feet that puffs while it moves.
    static void PrepareRunningFx(Character2& chara);
    // The owner's attached flag behind the character; kept only when it could be shown.
    static void PrepareFlag(Character2& chara, int flagId);
    // Sweat drops over a tired, idle or moving character; one at a time, and a new one no
    // sooner than 0.8 s after the last has hidden.
    static void ShowAseFx(Character2& chara);
    // A sparkle trail from `from` (a picked-up dumpling) to where the stamina gauge shows the
    // character's stamina; none when the pool has none free.
    static void ShowGaugeTrailFx(Character2& chara, const glm::vec3& from);
    // Every late frame: avatar scale = its first-frame scale x (1 - k x its world z).
    static void BindPerspectiveScaling(Character2& chara, float k);
    // The body's first material from the model's list at `index`; an index outside the list
    // (or a model without a list) changes nothing.
    static bool ChangeBodyRendererMat(Character2& chara, int index);
    static void ShakeNameLabelObj(Character2& chara);
    // With `onlyIfBest`, only a stage score at least as good as the best so far, which it
    // then becomes. The shot is cut with the offset (0, z x 0.018 x screen height); `shoot`
    // takes it in place of the screenshot utility when given. True when shot.
    static bool TakeScreenShot(Character2& chara, bool onlyIfBest,
                               const std::function<void(glm::vec2)>& shoot = {});
    static void PlayEmote(Character2& chara, EmoteEvent event);
    static void PlayEmote(Emotion& emotion, EmoteEvent event);

    // Title preview models.
    static void SwitchAnimationToRun(Character2& chara);
    static void SetAnimatorCurrentStatePlayTime(Character2& chara, float normalizedTime);
    static void SetAnimatorSpeed(Character2& chara, float speed);
};

}  // namespace game
