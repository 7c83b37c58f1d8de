// The character's look: nameplate, score pop-ups, running smoke, position marker, perspective
// scaling and sweat drops, shown by the presentation pieces.
#include "game/battle/character/Character2.h"
#include "game/battle/presentation/BattleLook.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/NicknameManager.h"
#include "game/battle/presentation/StageScorePointsManager.h"

namespace game {

// Without a nickname manager the label in look_ stays as it was; nothing tries again later.
void Character2::RegisterNameplate() {
    if (NicknameManager* plates = NicknameManager::I()) {
        look_.nameLabel = plates->RegisterNickname(nickname_, *this);
    }
}
void Character2::RegisterScorePopups() {
    if (StageScorePointsManager* scores = StageScorePointsManager::I()) {
        scores->Register(*this);
    }
}
void Character2::PrepareRunningSmoke() {
    CharaPresentation::PrepareRunningFx(*this);
}
void Character2::CreatePositionMarker() {
    CharaPresentation::CreatePositionMarker(*this);
}
// The factor is read from the look current at the call, so the look has to be chosen before
// binding.
void Character2::BindPerspectiveScaling() {
    CharaPresentation::BindPerspectiveScaling(*this,
                                              BattleLook::Current().charaPerspectiveScaleFactor);
}
// SetNextMovePosition comes through here on each move order it applies while the character is
// tired, those from the network included.
void Character2::ShowSweatFx() {
    CharaPresentation::ShowAseFx(*this);
}

}  // namespace game
