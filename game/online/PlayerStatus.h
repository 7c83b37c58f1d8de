#pragma once

#include "game/online/LocalDateTime.h"
#include "game/online/ModelBase.h"
#include "game/online/Records.h"

#include "engine/rx/ReactiveProperty.h"

namespace game {

// The player's live state between scenes: money and the attached flag as observable values,
// the current battle's score, stamina, and the battles joined since launch. Only the time of
// the last spend is stored, so every run starts with full stamina.
class PlayerStatus : public ModelBase {
public:
    static constexpr int kMaxStamina = 3;
    static constexpr int kMinutesPerStamina = 10;
    static constexpr const char* kStaminaLastUpdatedAtKey = "staminaLastUpdatedAt";

    // Reads the stored time of the last spend from the prefs store.
    explicit PlayerStatus(LocalClock clock = LocalDateTime::Now);

    engine::ReactiveProperty<int> Money{0};
    engine::ReactiveProperty<int> AttachingFlag{0};
    int score = 0;
    int storedStamina = kMaxStamina;
    LocalDateTime staminaLastUpdatedAt;
    int gameStartCount = 0;

    // One point back per full 10 minutes since the last spend, at most 3. A last spend that
    // lies ahead of the clock (the clock was set back) gives nothing back and takes nothing.
    int GetCurrentStamina() const;
    // Spends one point (a part-way interval is dropped) and stores the time. Spending with
    // nothing left is logged and never refused.
    void ConsumeStamina();
    // Money and attached flag from a fetched player; an attached flag below 1 means flag 1.
    void ApplyPlayer(const Player& player);

private:
    LocalClock clock_;
};

}  // namespace game
