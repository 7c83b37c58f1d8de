#pragma once

#include "game/battle/grapple/ScrumArbitration.h"
#include "game/battle/match/StageArea.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/core/SceneSingleton.h"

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
    // Pairs the characters' scrum requests over `scrumList`.
    ScrumArbitration scrumArbitration{*this, scrumList};
    // The stage ellipse: semi-axes along world x and z, and its centre as (x, z).
    glm::vec2 stageAreaRadius{5.5f, 5.5f};
    glm::vec2 stageAreaOffset{0.0f, 0.0f};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first unit whose networked object belongs to client `owner`; none when absent.
    Character2* GetCharaWithOwnerId(engine::PlayerId owner) const;
    // Units still alive, in registration order.
    int UnitCount() const { return static_cast<int>(Units().size()); }

    // Stage area, ring-out and ranks (BattleUnitManagerStage.cpp).
    StageArea Stage() const;
    bool IsOutOfStageArea(const glm::vec3& position) const;
    void UpdatePlayerRank(Character2* winner, Character2* loser);
    void StartRingOutCheck();

    Character2* OwnChara() const override;
    std::vector<Character2*> Units() const override;
    void ScrumRequest(Character2& requester, const glm::vec3& position,
                      Character2& target) override {
        scrumArbitration.ScrumRequest(requester, position, target);
    }
    std::vector<Scrum*> ScrumList() const override {
        std::vector<Scrum*> out;
        for (const auto& scrum : scrumList) {
            if (scrum) {
                out.push_back(scrum.Get());
            }
        }
        return out;
    }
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
