#pragma once

#include "engine/core/Component.h"

namespace game {

class Character2;

// The emote bubble above a character. So far it only keeps which bubble shows; the bubbles'
// look and timing come with the emotes.
class Emotion : public engine::Component {
public:
    enum class Bubble { None, Tired };

    void Init(Character2& chara) { chara_ = &chara; }
    void ShowTired() { bubble_ = Bubble::Tired; }
    void Hide() { bubble_ = Bubble::None; }
    Bubble Showing() const { return bubble_; }
    bool IsShowingTired() const { return bubble_ == Bubble::Tired; }

private:
    Character2* chara_ = nullptr;
    Bubble bubble_ = Bubble::None;
};

}  // namespace game
