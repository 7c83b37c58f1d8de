/*
 * Both answers come from the NetworkView looked up on each call, so they follow whatever view the
 * object has at that moment.
 */
#include "game/battle/items/CPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/net/session/NetworkView.h"

namespace game {

bool CPlayer::IsMine() const {
    const auto* view = GetGameObject().GetComponent<engine::NetworkView>();
    return !view || view->IsMine();
}

engine::PlayerId CPlayer::OwnerId() const {
    const auto* view = GetGameObject().GetComponent<engine::NetworkView>();
    return view ? view->OwnerId() : 0;
}

}  // namespace game
