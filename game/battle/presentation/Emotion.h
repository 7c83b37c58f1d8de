#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/SpriteRenderer.h"

#include <optional>
#include <string>

namespace game {

class Character2;

// The emote bubble over a character: a speech bubble with one face in it, shown for a moment
// when something happens to the character and kept over it while shown. The character picks
// the face and how long it stays; the bubble only shows, follows and hides.
//
// Faces are sprite names; the bubble object lives apart from the character (so the character's
// squashes leave it alone) and is destroyed with it.
class Emotion : public engine::Component {
public:
    // Template fields.
    engine::Ref<engine::SpriteRenderer> fukidashi;
    engine::Ref<engine::SpriteRenderer> face;
    std::string happy, chance, yummy, tired, power, damaged, failure, notGood, stageOut, trick,
        laugh, thumbsUp;

    // Binds the bubble to its character, hides it and clears the face.
    void Init(Character2& chara);
    void OnDisable() override;

    void ShowHappy() { Show(happy); }
    void ShowChance() { Show(chance); }
    void ShowYummy() { Show(yummy); }
    void ShowTired() { Show(tired); }
    void ShowPower() { Show(power); }
    void ShowDamaged() { Show(damaged); }
    void ShowFailure() { Show(failure); }
    void ShowNotGood() { Show(notGood); }
    void ShowStageOut() { Show(stageOut); }
    void ShowTrick() { Show(trick); }
    void ShowLaughing() { Show(laugh); }
    void ShowThumbsUp() { Show(thumbsUp); }

    // Hides the bubble after `seconds` of game time, replacing any earlier timer; with
    // `showTired`, a character still tired then gets the tired face back, with no timer. No
    // timer starts while the bubble is hidden, and one is dropped when the bubble hides first.
    void SetDeactivateTimer(float seconds, bool showTired);
    // Hides the bubble now (the character's recovery from tiredness does this).
    void Hide();

    bool IsHappy() const { return Shows(happy); }
    bool IsLaughing() const { return Shows(laugh); }
    bool IsTired() const { return Shows(tired); }
    // The same as IsTired, under the name the character's tiredness handling reads.
    bool IsShowingTired() const { return IsTired(); }
    bool IsShown() const;
    bool HasDeactivateTimer() const { return deactivateTimer_.has_value(); }
    bool IsFollowing() const { return followSubscription_.has_value(); }
    Character2* Chara() const { return chara_.Get(); }

private:
    void Show(const std::string& sprite);
    void FollowCharacter();
    void PlaceAtCharacter();
    bool Shows(const std::string& sprite) const;

    engine::Ref<Character2> chara_;
    std::optional<engine::Disposable> deactivateTimer_;
    std::optional<engine::Disposable> followSubscription_;
};

}  // namespace game
