// The room player's field items: a dumpling whenever it has none on the stage, a poison one
// from the host's room player, and the cushion the player throws. The owner decides and sends;
// every client, the sender included, places the item from its own pools when the call arrives.
#include "game/battle/items/CPlayer.h"

#include "game/battle/items/Kibidango.h"
#include "game/battle/items/Zabuton.h"
#include "game/battle/match/ObstacleManager.h"
#include "game/battle/match/RoomProtocol.h"
#include "game/battle/presentation/EffectPools.h"
#include "game/core/CommonExtensions.h"
#include "game/core/Game.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/rx/Rx.h"

#include <cmath>
#include <random>

namespace game {

namespace {

using engine::Debug;

constexpr const char* kZabutonPool = "Zabuton";
constexpr const char* kKibidangoPool = "Kibidango";
constexpr const char* kDokudangoPool = "Dokudango";
// Draws before a crowded stage takes the last point drawn.
constexpr int kMaxPositionDraws = 1000;

const engine::NetworkView* ViewOf(const engine::GameObject& object) {
    const auto* view = object.GetComponent<engine::NetworkView>();
    return view && view->IsOnline() ? view : nullptr;
}

glm::vec3 RandomPointOnDisc(float radius) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto& random = CommonExtensions::Random();
    const float r = radius * std::sqrt(unit(random));
    const float a = unit(random) * 2.0f * glm::pi<float>();
    return {r * std::cos(a), 0.0f, r * std::sin(a)};
}

// The id and position of a dumpling call as sent by a peer; none unless both are usable.
bool ReadDumplingCall(const engine::RealtimeValues& args, int& id, glm::vec3& position) {
    if (args.size() < 2 || !args[0].IsInt()) {
        return false;
    }
    const auto p = RoomProtocol::FinitePosition(args[1]);
    if (!p) {
        return false;
    }
    id = args[0].AsInt();
    position = *p;
    return true;
}

}  // namespace

void CPlayer::Start() {
    RegisterCalls();
    if (Game::isOnline && ViewOf(GetGameObject()) && IsMine()) {
        StartItemTimers();
    }
}

void CPlayer::OnDestroy() {
    // Left on the stage, they would hold their clones for the rest of the battle while the
    // players who come after place dumplings of their own.
    for (engine::Ref<Kibidango>* slot : {&kibidango, &dokudango}) {
        if (Kibidango* item = slot->Get(); item && item->GetGameObject().ActiveSelf()) {
            item->GetGameObject().SetActive(false);
        }
    }
}

void CPlayer::RegisterCalls() {
    const engine::NetworkView* view = ViewOf(GetGameObject());
    if (!view) {
        return;
    }
    engine::Ref<CPlayer> self(this);
    view->OnRpc(kThrowZabutonCall, [self](const engine::RpcInfo&, const engine::RealtimeValues& a) {
        const auto start = a.size() > 0 ? RoomProtocol::FinitePosition(a[0]) : std::nullopt;
        const auto target = a.size() > 1 ? RoomProtocol::FinitePosition(a[1]) : std::nullopt;
        if (!start || !target || a.size() < 3 || !a[2].IsBool()) {
            Debug::LogWarning("!! ThrowZabuton call without a usable start, target or mirror");
            return;
        }
        if (CPlayer* p = self.Get()) {
            p->ThrowZabuton(*start, *target, a[2].AsBool(), true);
        }
    });
    using Place = void (CPlayer::*)(int, glm::vec3, bool);
    const std::pair<std::int32_t, Place> dumplingCalls[] = {
        {kSetKibidangoCall, &CPlayer::SetKibidango}, {kSetDokudangoCall, &CPlayer::SetDokudango}};
    for (const auto& [call, place] : dumplingCalls) {
        view->OnRpc(
            call, [self, call, place](const engine::RpcInfo&, const engine::RealtimeValues& a) {
                int id = 0;
                glm::vec3 position(0.0f);
                if (!ReadDumplingCall(a, id, position)) {
                    Debug::LogWarning("!! dumpling call {0} without a usable id or position", call);
                    return;
                }
                if (CPlayer* p = self.Get()) {
                    (p->*place)(id, position, true);
                }
            });
    }
}

void CPlayer::StartItemTimers() {
    engine::Rx::Interval(kKibidangoPeriod)
        .Subscribe([this](const std::int64_t&) {
            if (!kibidango) {
                SetKibidango(0, glm::vec3(0.0f), false);
            }
        })
        .AddTo(*this);
    engine::Rx::Interval(kDokudangoPeriod)
        .Subscribe([this](const std::int64_t&) {
            const auto channel = static_cast<engine::ChannelId>(Game::channelId);
            if (engine::NetworkService::Current().Client().IsHosting(channel) && !dokudango) {
                SetDokudango(0, glm::vec3(0.0f), false);
            }
        })
        .AddTo(*this);
}

void CPlayer::ThrowZabuton(glm::vec3 start, glm::vec3 target, bool mirrored, bool fromRpc) {
    if (fromRpc || !Game::isOnline) {
        engine::GameObject* made = IEffectPools::Take(kZabutonPool, start);
        Zabuton* cushion = made ? made->GetComponent<Zabuton>() : nullptr;
        if (!cushion) {
            return;
        }
        zabuton = cushion;
        cushion->StartThrow(target, kZabutonAngle, mirrored);
        engine::Ref<CPlayer> self(this);
        engine::Ref<Zabuton> thrown(cushion);
        zabutonWatch_.Set(cushion->onDeactivated.Subscribe([self, thrown](const engine::Unit&) {
            if (CPlayer* p = self.Get()) {
                if (p->zabuton == thrown) {
                    p->zabuton = engine::Ref<Zabuton>();
                }
                // Only this watch ends; the slot watches every later cushion too.
                p->zabutonWatch_.Set(engine::Disposable{});
            }
        }));
        return;
    }
    const engine::NetworkView* view = ViewOf(GetGameObject());
    if (!view || !IsMine() || zabuton) {
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    glm::vec3 from = camera ? camera->GetTransform().Position() : glm::vec3(0.0f);
    from.y = 0.0f;
    from.x += std::uniform_real_distribution<float>(
        -kZabutonStartSpread, kZabutonStartSpread)(CommonExtensions::Random());
    const glm::vec3 to = RandomPointOnDisc(kItemAreaRadius);
    const bool mirror = std::uniform_int_distribution<int>(0, 99)(CommonExtensions::Random()) < 50;
    view->Rpc(kThrowZabutonCall, engine::RpcTarget::All,
              {RoomProtocol::ToValue(from), RoomProtocol::ToValue(to),
               engine::RealtimeValue(mirror), engine::RealtimeValue(true)});
}

Kibidango* CPlayer::PlaceDumpling(const char* pool, int id, const glm::vec3& position,
                                  engine::Ref<Kibidango>& slot, engine::SerialDisposable& watch) {
    // One dumpling of a kind per room player: one still out when the next comes (its owner,
    // short of a free clone, never saw it and placed again) goes back to its pool first, or
    // every client would pile up the dumplings its peers could not show.
    if (Kibidango* earlier = slot.Get(); earlier && earlier->GetGameObject().ActiveSelf()) {
        earlier->GetGameObject().SetActive(false);
    }
    engine::GameObject* made = IEffectPools::Take(pool, position);
    Kibidango* item = made ? made->GetComponent<Kibidango>() : nullptr;
    slot = item ? engine::Ref<Kibidango>(item) : engine::Ref<Kibidango>();
    if (!item) {
        return nullptr;
    }
    item->SetId(id);
    engine::Ref<Kibidango> placed(item);
    engine::Ref<CPlayer> self(this);
    engine::Ref<Kibidango>* slotPtr = &slot;
    engine::SerialDisposable* watchPtr = &watch;
    watch.Set(item->onDeactivated.Subscribe([self, placed, slotPtr, watchPtr](const engine::Unit&) {
        // The slot and watch live in the room player; it is checked first.
        if (!self) {
            return;
        }
        if (*slotPtr == placed) {
            *slotPtr = engine::Ref<Kibidango>();
        }
        // Only this watch ends; the slot watches every later dumpling too.
        watchPtr->Set(engine::Disposable{});
    }));
    return item;
}

void CPlayer::SetKibidango(int id, glm::vec3 position, bool fromRpc) {
    if (fromRpc || !Game::isOnline) {
        PlaceDumpling(kKibidangoPool, id, position, kibidango, kibidangoWatch_);
        return;
    }
    const engine::NetworkView* view = ViewOf(GetGameObject());
    if (!view || !IsMine()) {
        return;
    }
    view->Rpc(kSetKibidangoCall, engine::RpcTarget::All,
              {engine::RealtimeValue(std::int32_t{NewItemId()}),
               RoomProtocol::ToValue(RandomFreePosition()), engine::RealtimeValue(true)});
}

void CPlayer::SetDokudango(int id, glm::vec3 position, bool fromRpc) {
    if (fromRpc || !Game::isOnline) {
        Kibidango* item = PlaceDumpling(kDokudangoPool, id, position, dokudango, dokudangoWatch_);
        if (!item) {
            return;
        }
        // The timer runs on the dumpling, so it is dropped when the dumpling goes back first.
        engine::Ref<Kibidango> placed(item);
        engine::Ref<CPlayer> self(this);
        CommonExtensions::Delay(item, kDokudangoLifetime, [placed, self] {
            Kibidango* d = placed.Get();
            if (!d || !d->isActive) {
                return;
            }
            d->Use();
            if (CPlayer* p = self.Get(); p && p->dokudango == placed) {
                p->dokudango = engine::Ref<Kibidango>();
            }
        });
        return;
    }
    const engine::NetworkView* view = ViewOf(GetGameObject());
    if (!view || !IsMine()) {
        return;
    }
    view->Rpc(kSetDokudangoCall, engine::RpcTarget::All,
              {engine::RealtimeValue(std::int32_t{NewItemId()}),
               RoomProtocol::ToValue(RandomFreePosition()), engine::RealtimeValue(true)});
}

int CPlayer::NewItemId() {
    std::uniform_int_distribution<int> draw(kItemIdMin, kItemIdEnd - 1);
    while (true) {
        const int id = draw(CommonExtensions::Random());
        if (!Kibidango::GetWithId(id)) {
            return id;
        }
    }
}

glm::vec3 CPlayer::RandomFreePosition() {
    const ObstacleManager* obstacles = ObstacleManager::I();
    glm::vec3 point(0.0f);
    for (int draw = 0; draw < kMaxPositionDraws; ++draw) {
        point = RandomPointOnDisc(kItemAreaRadius);
        bool clear = true;
        if (obstacles) {
            for (const auto& obstacle : obstacles->obstacleObjs) {
                if (obstacle && glm::distance(obstacle->GetTransform().Position(), point) <
                                    kObstacleClearance) {
                    clear = false;
                    break;
                }
            }
        }
        if (clear) {
            break;
        }
    }
    return point;
}

}  // namespace game
