// The character's remote calls: the sending forms that pick the target of each call, and the
// receivers that check who sent a call and what it carries before they run the local form.
#include "game/battle/character/Character2.h"
#include "game/battle/grapple/Scrum.h"
#include "game/battle/match/UnitRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace game {

using engine::Debug;
using engine::RealtimeValue;
using engine::RpcTarget;

namespace {

// What one call carries, in order: v Vector3, f float, b bool, i int, s string.
struct CallShape {
    CharaRpc id;
    const char* name;
    const char* kinds;
};

constexpr CallShape kCalls[] = {
    {CharaRpc::SetNextMovePosition, "SetNextMovePosition", "vfbb"},
    {CharaRpc::Warp, "Warp", "vb"},
    {CharaRpc::Repelled, "Repelled", "fb"},
    {CharaRpc::ThrownStart, "ThrownStart", "i"},
    {CharaRpc::Thrown, "Thrown", "vb"},
    {CharaRpc::HoldObject, "HoldObject", "i"},
    {CharaRpc::ThrowHoldingObject, "ThrowHoldingObject", "vb"},
    {CharaRpc::Lose, "Lose", "b"},
    {CharaRpc::Activate, "Activate", "sib"},
    {CharaRpc::SendScrumRequest, "SendScrumRequest", "vi"},
    {CharaRpc::PushScrum, "PushScrum", "iif"},
    {CharaRpc::PushAndRepelled, "PushAndRepelled", "b"},
    {CharaRpc::PushDirectAndRepelled, "PushDirectAndRepelled", "ii"},
    {CharaRpc::EndScrumAndRepelled, "EndScrumAndRepelled", "bb"},
    {CharaRpc::SendOwnPositionToOthers, "SendOwnPositionToOthers", "vb"},
    {CharaRpc::Damaged, "Damaged", "b"},
    {CharaRpc::GetKibidango, "GetKibidango", "ib"},
};

bool Readable(const CallShape& call, const engine::RealtimeValues& args) {
    const std::string_view kinds(call.kinds);
    if (args.size() != kinds.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const RealtimeValue& a = args[i];
        switch (kinds[i]) {
            case 'v': {
                if (!a.IsVec3()) {
                    return false;
                }
                const auto v = a.AsVec3();
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
                    return false;
                }
                break;
            }
            case 'f':
                if (!a.IsFloat() || !std::isfinite(a.AsFloat())) {
                    return false;
                }
                break;
            case 'b':
                if (!a.IsBool()) {
                    return false;
                }
                break;
            case 'i':
                if (!a.IsInt()) {
                    return false;
                }
                break;
            case 's':
                if (!a.IsString()) {
                    return false;
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

const CallShape* ShapeOf(CharaRpc id) {
    for (const CallShape& call : kCalls) {
        if (call.id == id) {
            return &call;
        }
    }
    return nullptr;
}

glm::vec3 Vec(const RealtimeValue& v) {
    const auto r = v.AsVec3();
    return {r.x, r.y, r.z};
}

}  // namespace

std::int32_t Character2::OwnerId() const {
    const engine::NetworkView* view = View();
    return view ? static_cast<std::int32_t>(view->OwnerId()) : 0;
}

void Character2::RegisterRemoteCalls() {
    const engine::NetworkView* view = View();
    if (!view || !view->IsOnline()) {
        return;
    }
    engine::Ref<Character2> self(this);
    for (const CallShape& call : kCalls) {
        view->OnRpc(static_cast<std::int32_t>(call.id),
                    [self, &call](const engine::RpcInfo& info, const engine::RealtimeValues& args) {
                        Character2* chara = self.Get();
                        if (!chara || !chara->AcceptsCallFrom(call.id, info)) {
                            return;
                        }
                        if (!Readable(call, args)) {
                            Debug::LogWarning("!! {0}: {1} ({2}) with unreadable arguments dropped",
                                              chara->GetGameObject().Name(), call.name,
                                              static_cast<int>(call.id));
                            return;
                        }
                        chara->Receive(call.id, args);
                    });
    }
}

bool Character2::AcceptsCallFrom(CharaRpc id, const engine::RpcInfo& info) const {
    const engine::NetworkView* view = View();
    if (view && info.sender == view->OwnerId()) {
        return true;
    }
    const CallShape* shape = ShapeOf(id);
    Debug::LogWarning("!! {0}: {1} ({2}) from player {3} refused; the character belongs to {4}",
                      GetGameObject().Name(), shape ? shape->name : "call", static_cast<int>(id),
                      info.sender, view ? view->OwnerId() : 0);
    return false;
}

void Character2::Receive(CharaRpc id, const engine::RealtimeValues& a) {
    switch (id) {
        case CharaRpc::SetNextMovePosition:
            // No faster than the character's own fastest move.
            SetNextMovePosition(Vec(a[0]), std::clamp(a[1].AsFloat(), 0.0f, MaxMoveSpeed()),
                                a[2].AsBool(), true);
            break;
        case CharaRpc::Warp:
            Warp(Vec(a[0]), true);
            break;
        case CharaRpc::Repelled:
            Repelled(a[0].AsFloat(), true);
            break;
        case CharaRpc::ThrownStart:
            ThrownStart(a[0].AsInt());
            break;
        case CharaRpc::Thrown:
            Thrown(Vec(a[0]), true);
            break;
        case CharaRpc::HoldObject:
            HoldObject(a[0].AsInt());
            break;
        case CharaRpc::ThrowHoldingObject:
            ThrowHoldingObject(Vec(a[0]), true);
            break;
        case CharaRpc::Lose:
            Lose(true);
            break;
        case CharaRpc::Activate:
            Activate(a[0].AsString(), a[1].AsInt(), true);
            break;
        case CharaRpc::SendScrumRequest:
            SendScrumRequest(Vec(a[0]), a[1].AsInt());
            break;
        case CharaRpc::PushScrum:
            PushScrum(a[0].AsInt(), a[1].AsInt(), a[2].AsFloat());
            break;
        case CharaRpc::PushAndRepelled:
            PushAndRepelled(true);
            break;
        case CharaRpc::PushDirectAndRepelled:
            PushDirectAndRepelled(a[0].AsInt(), a[1].AsInt());
            break;
        case CharaRpc::EndScrumAndRepelled:
            EndScrumAndRepelled(a[0].AsBool(), true);
            break;
        case CharaRpc::SendOwnPositionToOthers:
            SendOwnPositionToOthers(Vec(a[0]), true);
            break;
        case CharaRpc::Damaged:
            Damaged(true);
            break;
        case CharaRpc::GetKibidango:
            GetKibidango(a[0].AsInt(), true);
            break;
    }
}

}  // namespace game
