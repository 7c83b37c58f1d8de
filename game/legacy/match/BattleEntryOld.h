#pragma once

#include "engine/core/Component.h"
#include "engine/net/realtime/RealtimeClient.h"

#include "engine/core/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class CharacterOld;

// The capture mode's way into its battle scene: once the channel is joined it brings this
// client's character in through the room's creation call at a start position of the stage,
// and it builds every player's character when that call arrives, late joiners' replay
// included. Nothing else in the mode hands the characters to the battle screen, so it does
// that too.
class BattleEntryOld : public engine::Component {
public:
    // Installs the creation call on `client`: each is built by the live entry of the battle
    // scene and refused (logged, nothing made) while there is none. Once per client.
    static void RegisterCreationCalls(engine::RealtimeClient& client);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnJoinedChannel(engine::ChannelId id, bool success, const std::string& message);
    // The built character's object; none when the call was refused.
    engine::GameObject* MakeCharacter(engine::NetworkObject network, const std::string& path,
                                      const engine::RealtimeValues& args);

private:
    // Hands each character to the screen's presenter, which shows its label and, for the own
    // one, binds the controls; characters made before the presenter exists wait for it.
    void BindToScreen();

    std::vector<engine::Ref<CharacterOld>> unbound_;
    std::size_t listenerId_ = 0;
    bool listening_ = false;
};

}  // namespace game
