/*
 * Defines the shared constant tables and the hashed animation parameter names, with helpers for an
 * area mask and a guest nickname. The tables, the mask and the hashes are filled during static
 * initialization, so initializers in other translation units can't count on finding them ready.
 */
#include "game/core/GameConstants.h"

#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavAreas.h"

#include <random>

namespace game {

int GameConstants::AreaMask(const engine::NavAreas& areas, std::string_view name) {
    const int index = areas.IndexOf(name);
    if (index < 0) {
        return 0;
    }
    // Shifting an unsigned 1 keeps index 31 well defined; index 3 gives 8, and index 35 wraps
    // round to 3 and gives 8 too.
    return static_cast<int>(1u << (static_cast<unsigned>(index) % 32u));
}

const int GameConstants::walkableAreaMask = AreaMask(engine::NavAreas(), "Walkable");

const std::map<BanzukeRank, std::string> GameConstants::banzukeNames = {
    {BanzukeRank::None, ""},         {BanzukeRank::Maegashira, "前頭"},
    {BanzukeRank::Komusubi, "小結"}, {BanzukeRank::Sekiwake, "関脇"},
    {BanzukeRank::Ozeki, "大関"},    {BanzukeRank::Yokozuna, "横綱"},
};

// Lower numbers mean higher ranks: Yokozuna is 1, and None, at 16, comes just after Maegashira's
// 15.
const std::map<BanzukeRank, int> GameConstants::banzukeValues = {
    {BanzukeRank::None, 16},    {BanzukeRank::Maegashira, 15}, {BanzukeRank::Komusubi, 10},
    {BanzukeRank::Sekiwake, 6}, {BanzukeRank::Ozeki, 3},       {BanzukeRank::Yokozuna, 1},
};

const std::array<std::string, 26> GameConstants::guestNameWords = {
    "うしわか",   "うらしま",   "かいりき",   "げんかい",   "しちもんじ",  "しのぶやま",
    "じゅうごや", "だいてんぐ", "たねがしま", "ちかまつ",   "てつやま",    "ときのかね",
    "とどろき",   "のざらし",   "はくさん",   "はごろも",   "ふううんじ ", "ふくのかみ",
    "べんけい",   "ほうねん",   "まさむね",   "むさしぼう", "もちざくら",  "やえやま",
    "やつがしら", "やりかね",
};

std::string GameConstants::MakeGuestNickname() {
    // Seeded on the first call; later calls continue the same sequence.
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive, so 999998 is the largest number drawn.
    std::uniform_int_distribution<int> digits(100000, 999998);
    return "Guest_" + std::to_string(digits(random));
}

namespace {
int Hash(const char* name) {
    return engine::AnimatorController::StringToHash(name);
}
}  // namespace

const int AnimatorParams::ToIdle = Hash("to idle");
const int AnimatorParams::ToWalk = Hash("to walk");
const int AnimatorParams::ToRun = Hash("to run");
const int AnimatorParams::ToNage1 = Hash("to nage1");
const int AnimatorParams::ToNage2 = Hash("to nage2");
const int AnimatorParams::ToDamage = Hash("to damage");
const int AnimatorParams::ToFuttobi = Hash("to futtobi");
const int AnimatorParams::ToDown = Hash("to down");
const int AnimatorParams::ToOkiagari = Hash("to okiagari");
const int AnimatorParams::ToKick = Hash("to kick");
const int AnimatorParams::ToJitabata = Hash("to jitabata");
const int AnimatorParams::Tukami = Hash("tukami");

}  // namespace game
