/*
 * Holds the server settings of the process in one object, constructed on first use.
 */
#include "game/title/GameServerSettings.h"

namespace game {

GameServerSettings& GameServerSettings::Current() {
    static GameServerSettings settings;
    return settings;
}

}  // namespace game
