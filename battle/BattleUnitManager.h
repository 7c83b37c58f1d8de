#pragma once

#include "battle/UnitRegistry.h"
#include "core/SceneSingleton.h"

#include "engine/async/Task.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/rx/Rx.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class BattleEventReceiver;
class CPlayer;
class Character2;
class LocalUnitRegistry;
class Scrum;

// The battle's registry of everything that fights or acts in the match: every character
// (unit) and every client's room player, which of them are this client's, and the scrum pool.
// Online, units and room players arrive through the receiver's creation streams; the own
// character is activated with the player's nickname and attached flag once it exists.
// Offline, the scene's local registry makes and activates the units, and this manager answers
// for it.
class BattleUnitManager : public SceneSingleton<BattleUnitManager>, public IUnitRegistry {
public:
    static constexpr int kScrumPoolSize = 10;
    static constexpr const char* kNicknameKey = "nickname";

    engine::Ref<BattleEventReceiver> eventReceiver;
    engine::Ref<Character2> ownChara;
    engine::Ref<CPlayer> ownPlayer;
    std::vector<engine::Ref<Character2>> unitList;
    std::vector<engine::Ref<CPlayer>> playerList;
    std::shared_ptr<engine::Prefab> scrumBase;
    std::vector<engine::Ref<Scrum>> scrumList;
    engine::Subject<Character2*> onCharaJoined;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first unit whose networked object belongs to client `owner`; none when absent.
    Character2* GetCharaWithOwnerId(engine::PlayerId owner) const;
    // Units still alive, in registration order.
    int UnitCount() const { return static_cast<int>(Units().size()); }

    Character2* OwnChara() const override;
    std::vector<Character2*> Units() const override;
    CPlayer* OwnPlayer() const override;
    engine::Observable<Character2*> OnCharaJoined() const override {
        return onCharaJoined.AsObservable();
    }

private:
    engine::Task<> UnitSetupRoutine(engine::CancellationToken token);
    void OnCharacterSpawned(engine::Ref<Character2> chara);
    void OnRoomPlayerSpawned(engine::Ref<CPlayer> player);
    void LeaveWhenOwnCharaGoes(Character2& chara);
    LocalUnitRegistry* OfflineRegistry() const;

    std::string nickname_;
    int flagId_ = 0;
};

}  // namespace game
