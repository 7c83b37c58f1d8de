#pragma once

#include "game/core/Singleton.h"
#include "game/online/PlayerStatus.h"

namespace game {

// Holds the run's one PlayerStatus for `Game`, which sits below the online code and so can't
// name it. The first call builds the status, which reads the stored stamina time; later calls
// return the same one.
class GamePlayerStatus : public Singleton<GamePlayerStatus> {
public:
    static game::PlayerStatus& PlayerStatus() { return I().playerStatus_; }

private:
    friend class Singleton<GamePlayerStatus>;
    GamePlayerStatus() = default;

    game::PlayerStatus playerStatus_;
};

}  // namespace game
