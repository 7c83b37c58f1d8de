#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/rx/Disposable.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace game {

class Kibidango;
class Zabuton;

// A client's presence in the battle room, apart from its character: one per client of the
// channel, created by the room's second creation call. The field items it places and throws
// attach here.
class CPlayer : public engine::Component {
public:
    // Field items (CPlayerFieldItems.cpp): remote calls through the room player, decided by
    // its owner and sent to every client, the sender included.
    static constexpr std::int32_t kThrowZabutonCall = 51;  // (start, target, mirrored, true)
    static constexpr std::int32_t kSetKibidangoCall = 52;  // (id, position, true)
    static constexpr std::int32_t kSetDokudangoCall = 53;  // (id, position, true)
    static constexpr double kKibidangoPeriod = 8.0;
    static constexpr double kDokudangoPeriod = 10.0;
    static constexpr float kDokudangoLifetime = 15.0f;
    static constexpr float kItemAreaRadius = 8.0f;
    static constexpr float kZabutonAngle = 60.0f;
    static constexpr float kZabutonStartSpread = 6.0f;
    static constexpr float kObstacleClearance = 1.0f;
    static constexpr int kItemIdMin = -999999;
    static constexpr int kItemIdEnd = 9999999;  // excluded

    // Each slot holds this room player's item while it is out, and empties when the item
    // goes back to its pool.
    engine::Ref<Zabuton> zabuton;
    engine::Ref<Kibidango> kibidango;
    engine::Ref<Kibidango> dokudango;

    void Start() override;
    // A room player that goes (its client left) takes its dumplings off the stage with it.
    void OnDestroy() override;
    // Installs the receivers of the room player's calls on this copy. Run when the networked
    // object is attached, since calls may follow its creation before its first frame, and
    // again at the start; a second run replaces the first.
    void RegisterCalls();

    // Whether this client owns the room player (always, without a networked object).
    bool IsMine() const;
    // The owning client's id; 0 without a networked object.
    engine::PlayerId OwnerId() const;

    virtual void ThrowZabuton(glm::vec3 start, glm::vec3 target, bool mirrored, bool fromRpc);
    void SetKibidango(int id, glm::vec3 position, bool fromRpc);
    void SetDokudango(int id, glm::vec3 position, bool fromRpc);
    // A fresh id no dumpling on the stage has.
    static int NewItemId();
    // A random ground point within 8 of the origin, at least 1 from every obstacle.
    static glm::vec3 RandomFreePosition();

private:
    void StartItemTimers();
    Kibidango* PlaceDumpling(const char* pool, int id, const glm::vec3& position,
                             engine::Ref<Kibidango>& slot, engine::SerialDisposable& watch);

    engine::SerialDisposable zabutonWatch_;
    engine::SerialDisposable kibidangoWatch_;
    engine::SerialDisposable dokudangoWatch_;
};

}  // namespace game
