#pragma once

#include "game/online/Records.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace game {

class PlayerStatus;

// One cell of the flag shop's list: an owned flag with its name, or a flag not owned yet,
// greyed and locked, with its price coloured by whether the player can pay it.
class FlagItemUIContent : public engine::Component {
public:
    engine::Ref<engine::Button> contentButton;
    engine::Ref<engine::Image> flagImage;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::Text> requiredMoneyLabel;
    engine::Ref<engine::GameObject> moneyLabelContainer;
    engine::Ref<engine::GameObject> selectedImage;
    glm::vec4 purchaceActiveColor{1.0f};
    glm::vec4 purchaseInactiveColor{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Ref<engine::GameObject> purchaseActiveBg;
    engine::Ref<engine::GameObject> purchaseInactiveBg;

    void Init(const MFlag& flag, bool acquired);
    // Fills the cell for its state, with the player's money at this moment.
    void ShowContent(const PlayerStatus& status);
    void SetAttached();
    void UnsetAttached();

    const MFlag& Flag() const { return mFlag_; }
    bool Acquired() const { return aquiredAlready_; }

    // Digits grouped by thousands, no decimals: 12000 gives "12,000".
    static std::string FormatMoney(int amount);

private:
    void LoadFlagSprite();
    void ShowAcquired();
    void ShowLocked(int money);
    void RefreshName();

    MFlag mFlag_;
    bool aquiredAlready_ = false;
    std::optional<engine::Disposable> langSubscription_;
};

}  // namespace game
