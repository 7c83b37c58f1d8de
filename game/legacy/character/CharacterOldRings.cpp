// Rings: every owner drops one near the stage centre every 16 seconds, a hit character drops
// those it loses, and the owner's copy asks for every ring it walks over.
#include "game/legacy/character/CharacterOld.h"

#include "game/legacy/field/RingFx.h"

#include "game/core/PoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/rx/Lifetime.h"

#include <algorithm>

namespace game {

using engine::Rx;

namespace {

constexpr const char* kRingPool = "Ring";

}  // namespace

void CharacterOld::StartRingChecks() {
    engine::TakeUntilDisable(Rx::EveryUpdate(), GetLifetime())
        .Subscribe([this](const std::int64_t&) {
            if (state.IsFree()) {
                CheckRingPickups();
            }
        })
        .AddTo(*this);
    Rx::Interval(kRingScatterSeconds)
        .Subscribe([this](const std::int64_t&) { SendScatterRings(1, false); })
        .AddTo(*this);
}

void CharacterOld::CheckRingPickups() {
    const glm::vec3 here = GetTransform().Position();
    // Asking may change nothing in the list, but a copy keeps the walk safe either way.
    const std::vector<engine::Ref<RingFx>> rings = RingFx::activeList;
    for (const engine::Ref<RingFx>& ref : rings) {
        const RingFx* ring = ref.Get();
        if (!ring || std::find(requestedRingIds.begin(), requestedRingIds.end(), ring->serialId) !=
                         requestedRingIds.end()) {
            continue;
        }
        const glm::vec3 d = ring->GetTransform().Position() - here;
        if (glm::dot(d, d) < ring->checkDistance * ring->checkDistance) {
            // Noted before the call goes: without a networked object it is applied at once.
            const std::int32_t id = ring->serialId;
            requestedRingIds.push_back(id);
            SendLevelUp(id);
        }
    }
}

void CharacterOld::SendScatterRings(int count, bool fromCharacter) {
    if (IsMine()) {
        Send(kScatterRingsCall, {RingsToValue(MakeRings(count, fromCharacter))});
    }
}

void CharacterOld::ScatterRings(const std::vector<LvupItemInfo>& rings) {
    PoolManager* pools = PoolManager::I();
    if (!pools) {
        return;
    }
    for (const LvupItemInfo& info : rings) {
        RingFx* ring = pools->GetPooled<RingFx>(kRingPool);
        if (!ring) {
            return;
        }
        ring->serialId = info.serialId;
        ring->Scattered(info.from, info.to);
    }
}

void CharacterOld::SendLevelUp(std::int32_t serialId) {
    if (IsMine()) {
        Send(kLevelUpCall, {engine::RealtimeValue(serialId)});
    }
}

void CharacterOld::LevelUp(std::int32_t serialId) {
    engine::Debug::Log("== LevelUp : ownerId {0} ring {1}", OwnerId(), serialId);
    level.SetValue(std::min(kMaxLevel, level.Value() + 1));
    if (RingFx* ring = RingFx::GetActiveItem(serialId)) {
        ring->Taken();
    }
    std::erase(requestedRingIds, serialId);
    AddFollower();
}

}  // namespace game
