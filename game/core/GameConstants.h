#pragma once

#include "game/core/BanzukeRank.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class NavAreas;
}

namespace game {

// Constant tables shared by several subsystems: preference keys, the walkable navigation
// area, the banzuke names and guest names.
class GameConstants {
public:
    static constexpr const char* nicknameKey = "nickname";
    static constexpr const char* nicknameTmpKey = "nicknameTmp";
    static constexpr const char* serialIdDevKey = "serialIdDev";
    static constexpr const char* serialIdLocalKey = "serialIdLocal";
    static constexpr int staminaMax = 3;

    static std::string SerialIdKey() { return "serialId"; }

    // The mask bit of a named navigation area: 1 shifted by its index (modulo 32), or 0 when
    // there is no such area.
    static int AreaMask(const engine::NavAreas& areas, std::string_view name);
    static const int walkableAreaMask;

    static const std::map<BanzukeRank, std::string> banzukeNames;
    static const std::map<BanzukeRank, int> banzukeValues;
    static const std::array<std::string, 26> guestNameWords;

    // "Guest_" and six random digits, from 100000 up to but not including 999999.
    static std::string MakeGuestNickname();
};

// The hashes of the character's animation parameter names; "tukami" is a bool, the others
// are triggers.
class AnimatorParams {
public:
    static const int ToIdle;
    static const int ToWalk;
    static const int ToRun;
    static const int ToNage1;
    static const int ToNage2;
    static const int ToDamage;
    static const int ToFuttobi;
    static const int ToDown;
    static const int ToOkiagari;
    static const int ToKick;
    static const int ToJitabata;
    static const int Tukami;
};

class CharaSelectionKeys {
public:
    static constexpr const char* charaModelNameKey = "charaModelName";
    static constexpr const char* modelIndexNameKey = "modelIndexlName";
};

}  // namespace game
