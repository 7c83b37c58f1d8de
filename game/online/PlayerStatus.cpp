/*
 * Works stamina out on demand from a stored count and the time of the last spend, so no timer has
 * to run. Spending folds the regained points into the count and restarts the interval.
 */
#include "game/online/PlayerStatus.h"

#include "engine/data/Log.h"
#include "engine/data/Prefs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace game {

PlayerStatus::PlayerStatus(LocalClock clock) : clock_(std::move(clock)) {
    staminaLastUpdatedAt = clock_();
    const std::string stored = engine::Prefs::GetString(kStaminaLastUpdatedAtKey);
    if (stored.empty()) {
        return;
    }
    if (auto time = LocalDateTime::ParseTicks(stored)) {
        staminaLastUpdatedAt = *time;
    } else {
        engine::Debug::LogWarning("ignoring stored stamina time '{0}': not a tick count", stored);
    }
}

int PlayerStatus::GetCurrentStamina() const {
    const double minutes = clock_().MinutesSince(staminaLastUpdatedAt);
    // Single precision, as the count has always been worked out.
    const float regained = std::floor(static_cast<float>(minutes) / kMinutesPerStamina);
    // Also taken when the clock reads earlier than the last spend, where the minutes are negative.
    if (!(regained > 0.0f)) {
        return std::min(storedStamina, kMaxStamina);
    }
    // Compared as float before the cast, so a very long gap can't overflow int. With 1 stored, 25
    // minutes regain 2 and reach the cap of 3; 12 minutes regain 1 and give 2.
    if (regained >= static_cast<float>(kMaxStamina - std::min(storedStamina, kMaxStamina))) {
        return kMaxStamina;
    }
    return storedStamina + static_cast<int>(regained);
}

void PlayerStatus::ConsumeStamina() {
    // Must come before the time is reset below, since the count is measured from the previous
    // spend.
    storedStamina = GetCurrentStamina() - 1;
    if (storedStamina < 0) {
        engine::Debug::LogError("Stamina is less than 0");
    }
    staminaLastUpdatedAt = clock_();
    engine::Prefs::SetString(kStaminaLastUpdatedAtKey, std::to_string(staminaLastUpdatedAt.ticks));
}

void PlayerStatus::ApplyPlayer(const Player& player) {
    Money.SetValue(player.money);
    AttachingFlag.SetValue(player.attachingFlagId < 1 ? 1 : player.attachingFlagId);
}

}  // namespace game
