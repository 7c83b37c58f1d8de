// The character's look: nameplate, score pop-ups, running smoke, position marker, perspective
// scaling and sweat drops, shown by the presentation pieces.
#include "battle/BattleLook.h"
#include "battle/CharaPresentation.h"
#include "battle/Character2.h"
#include "battle/NicknameManager.h"
#include "battle/StageScorePointsManager.h"

namespace game {

void Character2::RegisterNameplate() {
    if (NicknameManager* plates = NicknameManager::I()) {
        nameLabel = plates->RegisterNickname(nickname, *this);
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
void Character2::BindPerspectiveScaling() {
    CharaPresentation::BindPerspectiveScaling(*this,
                                              BattleLook::Current().charaPerspectiveScaleFactor);
}
void Character2::ShowSweatFx() {
    CharaPresentation::ShowAseFx(*this);
}

}  // namespace game
